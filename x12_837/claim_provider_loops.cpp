#include "x12_837/claim_provider_loops.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "x12_837/billing_provider_loops.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/provider_identity.h"
#include "x12_837/provider_numbers.h"
#include "x12_837/purchased_service.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

// Payers that know a referring provider by the state license number when
// they gave it no number of their own.
constexpr std::array<std::string_view, 3> kLicensePayers = {"BS017", "1421", "2426"};
constexpr std::string_view kLicenseQualifierPayer = "BS017";

// Secondary identifier qualifiers that the billing provider loop takes but
// the rendering provider loop does not, and the qualifier of the same kind
// of number that the rendering provider loop takes instead.
struct QualifierMapping {
  std::string_view billing;
  std::string_view rendering;
};
constexpr std::array<QualifierMapping, 7> kRenderingQualifiers = {{
    {"1A", "1B"},  // Blue Cross provider number
    {"1J", "LU"},  // facility ID number
    {"B3", "N5"},  // preferred provider organisation number
    {"BQ", "N5"},  // health maintenance organisation code number
    {"FH", "LU"},  // clinic number
    {"G5", "LU"},  // provider site number
    {"U3", "G2"},  // unique supplier identification number
}};

std::string RenderingQualifier(std::string_view qualifier) {
  for (const QualifierMapping& mapping : kRenderingQualifiers) {
    if (mapping.billing == qualifier) return std::string(mapping.rendering);
  }
  return std::string(qualifier);
}

bool IsLicensePayer(std::string_view payer) {
  for (std::string_view listed : kLicensePayers) {
    if (listed == payer) return true;
  }
  return false;
}

class ClaimProviderLoops {
 public:
  explicit ClaimProviderLoops(LoopContext& context)
      : context_(context),
        file_(context.file),
        dm_(context.practice),
        npi_only_(IsNpiOnlyCarrier(dm_.tblInsurance)) {}

  void WriteReferring() {
    constexpr std::string_view kLoop = "2310A";
    db::Table& referring = dm_.tblRefProvider;
    Write(kLoop, PersonNameSegment("DN", referring));
    // "Extra 2" holds the referring provider's taxonomy code, as typed.
    const std::string extra = FieldText(referring, "Extra 2");
    const std::string taxonomy = extra.size() == 10 ? ValidTaxonomyCode(extra) : std::string();
    if (!taxonomy.empty()) Write(kLoop, SpecialtySegment("RF", taxonomy));
    if (npi_only_) return;
    WriteTaxIdReference(kLoop, referring);
    WriteReferringNumber(kLoop);
  }

  void WriteRendering() {
    constexpr std::string_view kLoop = "2310B";
    db::Table& provider = dm_.tblClaimsProvider;
    Write(kLoop, PersonNameSegment("82", provider));
    const std::string taxonomy = ValidTaxonomyCode(FieldText(provider, "Taxonomy_Code"));
    if (!taxonomy.empty() &&
        dm_.tblEMCReceiverX12.FieldByName("GroupPractice").AsBoolean()) {
      Write(kLoop, SpecialtySegment("PE", taxonomy));
    }
    if (npi_only_) {
      WriteRenderingPinsNumber(kLoop);
      return;
    }
    // A carrier marked NPI-only whose practice ID is not "NPI:" still takes
    // the secondary identifier, but not the tax identifier.
    db::Table& carrier = dm_.tblInsurance;
    if (!carrier.FieldByName("NPIONLY").AsBoolean() &&
        UpperCase(FieldText(carrier, "Practice ID Number")) != "NPI:") {
      WriteTaxIdReference(kLoop, provider);
    }
    const ProviderSecondaryId id = SelectProviderSecondaryID(dm_, false, false);
    WriteUnlessRepeated(kLoop, RenderingQualifier(id.qualifier), CleanAlphaNumeric(id.identifier));
  }

  void WritePurchasedService() {
    if (!FacilityPurchases(context_)) return;
    constexpr std::string_view kLoop = "2310C";
    db::Table& facility = dm_.tblFacility;
    const NameElements name{WithoutSeparators(FieldText(facility, "Name")), "", ""};
    Write(kLoop, ProviderNameSegment("QB", "2", name, FacilityIdentification(facility)));
    if (npi_only_) return;
    WriteFacilityTaxIdReference(kLoop, "EI");
  }

  void WriteFacility() {
    constexpr std::string_view kLoop = "2310D";
    db::Table& facility = dm_.tblFacility;
    const NameElements name{CleanAlphaNumeric(FieldText(facility, "Name")), "", ""};
    Write(kLoop, ProviderNameSegment(FacilityEntityCode(), "2", name,
                                     FacilityIdentification(facility)));

    std::string n3 = BeginSegment("N3");
    AddLastElement(n3, CleanAlphaNumeric(FieldText(facility, "Street 1")));
    Write(kLoop, n3);
    std::string n4 = BeginSegment("N4");
    AddElement(n4, CleanAlphaNumeric(FieldText(facility, "City")));
    AddElement(n4, CleanAlphaNumeric(FieldText(facility, "State")));
    AddLastElement(n4, CleanAlphaNumeric(FieldText(facility, "Zip Code")));
    Write(kLoop, StripTrailingDelimiters(n4));

    if (npi_only_) return;
    WriteFacilityTaxIdReference(kLoop, "TJ");
    WriteFacilityNumber(kLoop);
  }

  void WriteSupervising() {
    constexpr std::string_view kLoop = "2310E";
    db::Table& supervising = dm_.tblPCProvider;
    Write(kLoop, PersonNameSegment("DQ", supervising));
    if (npi_only_) return;
    WriteTaxIdReference(kLoop, supervising);
    WriteUnlessRepeated(kLoop, "1G", CleanAlphaNumeric(FieldText(supervising, "UPIN")));
  }

 private:
  void Write(std::string_view loop, const std::string& segment) {
    file_.WriteSegment(Target::StageB, PatientLabel(dm_, loop), segment);
  }

  static std::string PersonNameSegment(std::string_view entity_code, db::DataSet& person) {
    return ProviderNameSegment(entity_code, EntityTypeQualifier(person),
                               PersonOrOrganizationName(person), ProviderIdentification(person));
  }

  static std::string SpecialtySegment(std::string_view provider_code, std::string_view taxonomy) {
    std::string prv = BeginSegment("PRV");
    AddElement(prv, provider_code);
    AddElement(prv, "ZZ");
    AddLastElement(prv, taxonomy);
    return prv;
  }

  // The first REF of a person's loop: the tax identifier beside the NPI.
  void WriteTaxIdReference(std::string_view loop, db::DataSet& person) {
    file_.BillingTaxID.clear();
    if (const auto tax_id = ProviderTaxIdReference(person)) {
      Write(loop, ReferenceSegment(tax_id->qualifier, tax_id->identifier));
      file_.BillingTaxID = tax_id->identifier;
    }
  }

  void WriteFacilityTaxIdReference(std::string_view loop, std::string_view qualifier) {
    file_.BillingTaxID.clear();
    if (const auto identifier = FacilityTaxIdentifier(dm_.tblFacility)) {
      Write(loop, ReferenceSegment(qualifier, *identifier));
      file_.BillingTaxID = *identifier;
    }
  }

  // A later REF of the loop: left out when it has no number or repeats the
  // tax identifier. `identifier` is cleaned already.
  void WriteUnlessRepeated(std::string_view loop, std::string_view qualifier,
                           const std::string& identifier) {
    if (identifier.empty() || identifier == CleanAlphaNumeric(file_.BillingTaxID)) return;
    Write(loop, ReferenceSegment(WithoutSeparators(qualifier), identifier));
  }

  // The number the carrier gave the referring provider, else the license
  // number for the payers that take it, else the UPIN.
  void WriteReferringNumber(std::string_view loop) {
    db::Table& referring = dm_.tblRefProvider;
    std::string qualifier;
    std::string number;
    {
      PinsRow row(dm_, NumberHolder::kReferringProvider, FieldText(referring, "Code"));
      qualifier = UpperCase(row.Get("Pin_Qualifier"));
      number = row.Get("Pin Number");
    }
    const std::string payer = FieldText(dm_.tblInsurance, "EMC Payor Number");
    if (number.empty() && IsLicensePayer(payer)) number = FieldText(referring, "License Number");
    if (number.empty()) number = FieldText(referring, "UPIN");
    if (qualifier.empty()) qualifier = payer == kLicenseQualifierPayer ? "0B" : "1G";
    WriteUnlessRepeated(loop, qualifier, CleanAlphaNumeric(number));
  }

  // An NPI-only carrier still takes the number it gave the provider, as
  // stored, when the row names its kind.
  void WriteRenderingPinsNumber(std::string_view loop) {
    PinsRow row(dm_, NumberHolder::kProvider, FieldText(dm_.tblClaimsProvider, "Code"));
    const std::string qualifier = WithoutSeparators(row.Get("Pin_Qualifier"));
    const std::string number = WithoutSeparators(row.Get("Pin Number"));
    if (qualifier.empty() || number.empty()) return;
    Write(loop, ReferenceSegment(qualifier, number));
  }

  // NM101 of the facility loop by the kind of place.
  std::string FacilityEntityCode() {
    db::Table& facility = dm_.tblFacility;
    const std::string type = FieldText(facility, "Type");
    if (type == "Laboratory") return "LI";
    if (type == "Miscellaneous") return "77";
    const std::string entity_code = CleanAlphaNumeric(FieldText(facility, "Entity_ID_Code"));
    return entity_code.empty() ? "FA" : entity_code;
  }

  // The number the carrier gave the facility; without one, the care plan
  // oversight number of the case or of the provider, else the case's
  // hospice number, as a location number ("LU"). A number stored without
  // its qualifier is sent as a location number too: REF01 may not be empty.
  void WriteFacilityNumber(std::string_view loop) {
    std::string qualifier;
    std::string number;
    {
      PinsRow row(dm_, NumberHolder::kFacility, FieldText(dm_.tblFacility, "Code"));
      qualifier = row.Get("Pin_Qualifier");
      number = row.Get("Pin Number");
    }
    if (number.empty()) {
      for (auto [record, field] :
           {std::pair<db::DataSet*, const char*>{&dm_.tblCase, "Care_Plan_Oversight_Number"},
            {&dm_.tblClaimsProvider, "Care_Plan_Oversight_Number"},
            {&dm_.tblCase, "Hospice_Number"}}) {
        number = FieldText(*record, field);
        if (!number.empty()) break;
      }
      qualifier = "LU";
    }
    if (qualifier.empty()) qualifier = "LU";
    WriteUnlessRepeated(loop, UpperCase(qualifier), CleanAlphaNumeric(number));
  }

  LoopContext& context_;
  TANSIFile& file_;
  db::TdmOrvaneCurrent& dm_;
  const bool npi_only_;
};

}  // namespace

void WriteReferringProvider(LoopContext& context) { ClaimProviderLoops(context).WriteReferring(); }

void WriteRenderingProvider(LoopContext& context) { ClaimProviderLoops(context).WriteRendering(); }

void WritePurchasedServiceProvider(LoopContext& context) {
  ClaimProviderLoops(context).WritePurchasedService();
}

void WriteServiceFacility(LoopContext& context) { ClaimProviderLoops(context).WriteFacility(); }

void WriteSupervisingProvider(LoopContext& context) {
  ClaimProviderLoops(context).WriteSupervising();
}

}  // namespace emc::x12
