#include "x12_837/line_provider_loops.h"

#include <string>

#include "x12_837/provider_identity.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

// The one payer that wants the rendering provider on every line.
constexpr std::string_view kLineRenderingProviderPayer = "G00621";

std::string Text(db::DataSet& data_set, std::string_view field) {
  return data_set.FieldByName(field).AsString();
}

void Write(LoopContext& context, std::string_view loop, std::string_view chart,
           std::string_view segment) {
  context.file.WriteSegment(Target::StageC, LoopLabel(loop, chart), segment);
}

void WriteReference(LoopContext& context, std::string_view loop, std::string_view chart,
                    std::string_view qualifier, std::string_view identifier) {
  std::string ref = BeginSegment("REF");
  AddElement(ref, qualifier);
  AddLastElement(ref, identifier);
  Write(context, loop, chart, ref);
}

// NM1 of a line provider: entity code, entity type, name, and the
// identification code pair (left out as a pair when there is no number).
std::string ProviderNameSegment(std::string_view entity_code, std::string_view entity_type,
                                const NameElements& name, const IdentificationCode& id) {
  std::string nm1 = BeginSegment("NM1");
  AddElement(nm1, entity_code);
  AddElement(nm1, entity_type);
  AddElement(nm1, name.last);
  AddElement(nm1, name.first);
  AddElement(nm1, name.middle);
  AddElement(nm1, "");
  AddElement(nm1, "");
  AddElement(nm1, id.qualifier);
  AddLastElement(nm1, id.code);
  return StripTrailingDelimiters(nm1);
}

// A taxonomy code as PRV carries it: ten characters, blanks removed, the
// last a letter; empty when the code is not of that form.
std::string ValidTaxonomyCode(std::string_view code) {
  const std::string compact = RemoveBlanks(code);
  if (compact.size() != 10) return {};
  const char last = compact.back();
  const bool letter = (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z');
  return letter ? CleanAlphaNumeric(compact) : std::string();
}

}  // namespace

void WriteLineRenderingProvider(LoopContext& context, std::string_view chart) {
  db::TdmOrvaneCurrent& dm = context.practice;
  if (Text(dm.tblInsurance, "EMC Payor Number") != kLineRenderingProviderPayer) return;
  db::Table& provider = dm.tblClaimsProvider;
  constexpr std::string_view kLoop = "2420A";

  Write(context, kLoop, chart,
        ProviderNameSegment("82", CleanAlphaNumeric(Text(provider, "EntityType")),
                            PersonOrOrganizationName(provider),
                            ProviderIdentification(provider)));

  const std::string taxonomy = ValidTaxonomyCode(Text(provider, "Taxonomy_Code"));
  if (!taxonomy.empty()) {
    std::string prv = BeginSegment("PRV");
    AddElement(prv, "PE");
    AddElement(prv, "ZZ");
    AddLastElement(prv, taxonomy);
    Write(context, kLoop, chart, prv);
  }

  if (IsNpiOnlyCarrier(dm.tblInsurance)) return;
  context.file.BillingTaxID.clear();
  if (const auto tax_id = ProviderTaxIdReference(provider)) {
    WriteReference(context, kLoop, chart, tax_id->qualifier, tax_id->identifier);
    context.file.BillingTaxID = tax_id->identifier;
  }
  const std::string license = CleanAlphaNumeric(Text(provider, "License Number"));
  if (!license.empty() && license != CleanAlphaNumeric(context.file.BillingTaxID)) {
    WriteReference(context, kLoop, chart, "0B", license);
  }
}

void WriteLinePurchasedServiceProvider(LoopContext& context, std::string_view chart,
                                       const LinePurchase& purchase) {
  if (context.file.FacilityState != kFound || !purchase.IsPurchaseLine()) return;
  db::TdmOrvaneCurrent& dm = context.practice;
  db::Table& facility = dm.tblFacility;
  constexpr std::string_view kLoop = "2420B";

  Write(context, kLoop, chart,
        ProviderNameSegment("QB", "2", NameElements{}, FacilityIdentification(facility)));

  if (IsNpiOnlyCarrier(dm.tblInsurance)) return;
  context.file.BillingTaxID.clear();
  if (const auto identifier = FacilityTaxIdentifier(facility)) {
    WriteReference(context, kLoop, chart, "EI", *identifier);
    context.file.BillingTaxID = *identifier;
  }
}

}  // namespace emc::x12
