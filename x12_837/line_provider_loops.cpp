#include "x12_837/line_provider_loops.h"

#include <string>

#include "x12_837/element_values.h"
#include "x12_837/provider_identity.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

// The one payer that wants the rendering provider on every line.
constexpr std::string_view kLineRenderingProviderPayer = "G00621";

void Write(LoopContext& context, std::string_view loop, std::string_view chart,
           std::string_view segment) {
  context.file.WriteSegment(Target::StageC, LoopLabel(loop, chart), segment);
}

void WriteReference(LoopContext& context, std::string_view loop, std::string_view chart,
                    std::string_view qualifier, std::string_view identifier) {
  Write(context, loop, chart, ReferenceSegment(qualifier, identifier));
}

}  // namespace

void WriteLineRenderingProvider(LoopContext& context, std::string_view chart) {
  db::TdmOrvaneCurrent& dm = context.practice;
  if (FieldText(dm.tblInsurance, "EMC Payor Number") != kLineRenderingProviderPayer) return;
  db::Table& provider = dm.tblClaimsProvider;
  const ProviderIdentity identity = ReadProviderIdentity(provider);
  constexpr std::string_view kLoop = "2420A";

  Write(context, kLoop, chart,
        ProviderNameSegment("82", CleanAlphaNumeric(identity.entity_type),
                            PersonOrOrganizationName(identity), ProviderIdentification(identity)));

  const std::string taxonomy = ValidTaxonomyCode(FieldText(provider, "Taxonomy_Code"));
  if (!taxonomy.empty()) {
    std::string prv = BeginSegment("PRV");
    AddElement(prv, "PE");
    AddElement(prv, "ZZ");
    AddLastElement(prv, taxonomy);
    Write(context, kLoop, chart, prv);
  }

  if (IsNpiOnlyCarrier(dm.tblInsurance)) return;
  context.file.BillingTaxID.clear();
  if (const auto tax_id = ProviderTaxIdReference(identity)) {
    WriteReference(context, kLoop, chart, tax_id->qualifier, tax_id->identifier);
    context.file.BillingTaxID = tax_id->identifier;
  }
  const std::string license = CleanAlphaNumeric(FieldText(provider, "License Number"));
  if (!license.empty() && license != CleanAlphaNumeric(context.file.BillingTaxID)) {
    WriteReference(context, kLoop, chart, "0B", license);
  }
}

void WriteLinePurchasedServiceProvider(LoopContext& context, std::string_view chart,
                                       const LinePurchase& purchase) {
  if (context.file.FacilityState != kFound || !purchase.IsPurchaseLine()) return;
  db::TdmOrvaneCurrent& dm = context.practice;
  const std::string npi = FieldText(dm.tblFacility, "National Provider Identifier");
  const std::string identifier = FieldText(dm.tblFacility, "Identifier");
  constexpr std::string_view kLoop = "2420B";

  Write(context, kLoop, chart,
        ProviderNameSegment("QB", "2", NameElements{}, FacilityIdentification(npi, identifier)));

  if (IsNpiOnlyCarrier(dm.tblInsurance)) return;
  context.file.BillingTaxID.clear();
  if (const auto tax_identifier = FacilityTaxIdentifier(npi, identifier)) {
    WriteReference(context, kLoop, chart, "EI", *tax_identifier);
    context.file.BillingTaxID = *tax_identifier;
  }
}

}  // namespace emc::x12
