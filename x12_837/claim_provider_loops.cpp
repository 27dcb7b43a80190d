#include "x12_837/claim_provider_loops.h"

#include <array>
#include <string>
#include <string_view>

#include "x12_837/billing_provider_loops.h"
#include "x12_837/element_text.h"
#include "x12_837/provider_identity.h"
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
  ClaimProviderLoops(TANSIFile& file, const BilledClaim& claim)
      : file_(file), claim_(claim), npi_only_(claim.carrier.npi_only) {}

  void WriteReferring(const ReferringProvider& referring) {
    constexpr std::string_view kLoop = "2310A";
    Write(kLoop, PersonNameSegment("DN", referring.identity));
    // "Extra 2" holds the referring provider's taxonomy code, as typed.
    const std::string& extra = referring.extra_2;
    const std::string taxonomy = extra.size() == 10 ? ValidTaxonomyCode(extra) : std::string();
    if (!taxonomy.empty()) Write(kLoop, SpecialtySegment("RF", taxonomy));
    if (npi_only_) return;
    WriteTaxIdReference(kLoop, referring.identity);
    WriteReferringNumber(kLoop, referring);
  }

  void WriteRendering(const RenderingProvider& provider) {
    constexpr std::string_view kLoop = "2310B";
    Write(kLoop, PersonNameSegment("82", provider.identity));
    const std::string taxonomy = ValidTaxonomyCode(provider.taxonomy_code);
    if (!taxonomy.empty() && provider.group_practice) {
      Write(kLoop, SpecialtySegment("PE", taxonomy));
    }
    if (npi_only_) {
      WriteRenderingPinsNumber(kLoop, provider.number);
      return;
    }
    // A carrier marked NPI-only whose practice ID is not "NPI:" still takes
    // the secondary identifier, but not the tax identifier.
    const CarrierRecord& carrier = claim_.carrier;
    if (!carrier.marked_npi_only && UpperCase(carrier.practice_id) != "NPI:") {
      WriteTaxIdReference(kLoop, provider.identity);
    }
    WriteUnlessRepeated(kLoop, RenderingQualifier(provider.number.qualifier),
                        CleanAlphaNumeric(provider.number.identifier));
  }

  void WritePurchasedService(const ClaimFacility& facility) {
    if (!facility.purchases) return;
    constexpr std::string_view kLoop = "2310C";
    const NameElements name{WithoutSeparators(facility.name), "", ""};
    Write(kLoop, ProviderNameSegment("QB", "2", name,
                                     FacilityIdentification(facility.npi, facility.identifier)));
    if (npi_only_) return;
    WriteFacilityTaxIdReference(kLoop, "EI", facility);
  }

  void WriteFacility(const ClaimFacility& facility) {
    constexpr std::string_view kLoop = "2310D";
    const NameElements name{CleanAlphaNumeric(facility.name), "", ""};
    Write(kLoop, ProviderNameSegment(FacilityEntityCode(facility), "2", name,
                                     FacilityIdentification(facility.npi, facility.identifier)));

    std::string n3 = BeginSegment("N3");
    AddLastElement(n3, CleanAlphaNumeric(facility.street_1));
    Write(kLoop, n3);
    std::string n4 = BeginSegment("N4");
    AddElement(n4, CleanAlphaNumeric(facility.city));
    AddElement(n4, CleanAlphaNumeric(facility.state));
    AddLastElement(n4, CleanAlphaNumeric(facility.zip));
    Write(kLoop, StripTrailingDelimiters(n4));

    if (npi_only_) return;
    WriteFacilityTaxIdReference(kLoop, "TJ", facility);
    WriteFacilityNumber(kLoop, facility);
  }

  void WriteSupervising(const SupervisingProvider& supervising) {
    constexpr std::string_view kLoop = "2310E";
    Write(kLoop, PersonNameSegment("DQ", supervising.identity));
    if (npi_only_) return;
    WriteTaxIdReference(kLoop, supervising.identity);
    WriteUnlessRepeated(kLoop, "1G", CleanAlphaNumeric(supervising.upin));
  }

 private:
  void Write(std::string_view loop, const std::string& segment) {
    file_.WriteSegment(Target::StageB, LoopLabel(loop, claim_.patient.chart), segment);
  }

  static std::string PersonNameSegment(std::string_view entity_code,
                                       const ProviderIdentity& person) {
    return ProviderNameSegment(entity_code, EntityTypeQualifier(person.entity_type),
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
  void WriteTaxIdReference(std::string_view loop, const ProviderIdentity& person) {
    file_.BillingTaxID.clear();
    if (const auto tax_id = ProviderTaxIdReference(person)) {
      Write(loop, ReferenceSegment(tax_id->qualifier, tax_id->identifier));
      file_.BillingTaxID = tax_id->identifier;
    }
  }

  void WriteFacilityTaxIdReference(std::string_view loop, std::string_view qualifier,
                                   const ClaimFacility& facility) {
    file_.BillingTaxID.clear();
    if (const auto identifier = FacilityTaxIdentifier(facility.npi, facility.identifier)) {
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
  void WriteReferringNumber(std::string_view loop, const ReferringProvider& referring) {
    std::string qualifier = UpperCase(referring.number.qualifier);
    std::string number = referring.number.identifier;
    const std::string& payer = claim_.carrier.payer_number;
    if (number.empty() && IsLicensePayer(payer)) number = referring.license_number;
    if (number.empty()) number = referring.upin;
    if (qualifier.empty()) qualifier = payer == kLicenseQualifierPayer ? "0B" : "1G";
    WriteUnlessRepeated(loop, qualifier, CleanAlphaNumeric(number));
  }

  // An NPI-only carrier still takes the number it gave the provider, as
  // stored, when the row names its kind.
  void WriteRenderingPinsNumber(std::string_view loop, const ProviderSecondaryId& row) {
    const std::string qualifier = WithoutSeparators(row.qualifier);
    const std::string number = WithoutSeparators(row.identifier);
    if (qualifier.empty() || number.empty()) return;
    Write(loop, ReferenceSegment(qualifier, number));
  }

  // NM101 of the facility loop by the kind of place.
  static std::string FacilityEntityCode(const ClaimFacility& facility) {
    if (facility.type == "Laboratory") return "LI";
    if (facility.type == "Miscellaneous") return "77";
    const std::string entity_code = CleanAlphaNumeric(facility.entity_id_code);
    return entity_code.empty() ? "FA" : entity_code;
  }

  // The number the carrier gave the facility; without one, the care plan
  // oversight number of the case or of the provider, else the case's
  // hospice number, as a location number ("LU"). A number stored without
  // its qualifier is sent as a location number too: REF01 may not be empty.
  void WriteFacilityNumber(std::string_view loop, const ClaimFacility& facility) {
    std::string qualifier = facility.number.qualifier;
    std::string number = facility.number.identifier;
    if (number.empty()) {
      for (const std::string* fallback : {&facility.case_oversight_number,
                                          &facility.provider_oversight_number,
                                          &facility.hospice_number}) {
        number = *fallback;
        if (!number.empty()) break;
      }
      qualifier = "LU";
    }
    if (qualifier.empty()) qualifier = "LU";
    WriteUnlessRepeated(loop, UpperCase(qualifier), CleanAlphaNumeric(number));
  }

  TANSIFile& file_;
  const BilledClaim& claim_;
  const bool npi_only_;
};

}  // namespace

void WriteClaimProviderLoops(TANSIFile& file, const BilledClaim& claim,
                             const ClaimProviders& providers) {
  ClaimProviderLoops loops(file, claim);
  if (providers.referring) loops.WriteReferring(*providers.referring);
  if (providers.rendering) loops.WriteRendering(*providers.rendering);
  if (providers.facility) {
    loops.WritePurchasedService(*providers.facility);
    loops.WriteFacility(*providers.facility);
  }
  if (providers.supervising) loops.WriteSupervising(*providers.supervising);
}

}  // namespace emc::x12
