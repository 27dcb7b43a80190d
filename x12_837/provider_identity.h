// How the provider loops name and identify a provider or a facility: the
// person-or-organisation name, the identification code pair of NM1
// (NM108/NM109), the tax-identifier reference, and whether the billed
// carrier takes the national provider identifier alone. The claim-level
// provider loops (2310A to 2310E) and the line-level ones (2420A, 2420B)
// share these rules.
//
// The rules read plain values: a provider's identity fields
// (ProviderIdentity, read from tblClaimsProvider, tblRefProvider or
// tblPCProvider) and a facility's numbers (tblFacility "National Provider
// Identifier" and "Identifier"). Only IsNpiOnlyCarrier reads a data set,
// the billed carrier tblInsurance.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "x12_837/billing_provider_loops.h"

namespace emc::x12 {

// The carrier identifies providers by NPI alone, and most secondary
// identifier REF segments are left out: its "NPIONLY" is not false (an
// empty field of an older record counts as set) and its "Practice ID
// Number", upper-cased, is "NPI:".
bool IsNpiOnlyCarrier(db::DataSet& carrier);

// NM102 from a record's "EntityType": "2" for an organisation ("2"), "1"
// for anyone else, also for an older record without an entity type, which
// the name elements below treat as a person too.
std::string EntityTypeQualifier(std::string_view entity_type);

// The fields by which a provider loop names and identifies a provider.
struct ProviderIdentity {
  std::string entity_type;     // "EntityType"
  std::string last_name;       // "Last Name"
  std::string first_name;      // "First Name"
  std::string middle_initial;  // "Middle Initial"
  std::string npi;             // "National Provider Identifier"
  std::string tax_id;          // "SSN or Fed Tax ID"
  bool employer_tax_id = false;  // "Federal Tax ID Indicator"
};

// The current record of a provider data set.
ProviderIdentity ReadProviderIdentity(db::DataSet& provider);

// NM103 to NM105, each cleaned (CleanAlphaNumeric). An organisation
// ("EntityType" 2) is named by "Last Name" and "First Name" joined without
// a blank, with empty NM104 and NM105.
struct NameElements {
  std::string last;
  std::string first;
  std::string middle;
};
NameElements PersonOrOrganizationName(const ProviderIdentity& provider);

// NM108 and NM109.
struct IdentificationCode {
  std::string qualifier;
  std::string code;
};

// A provider: "XX" and the NPI when it has one, else the tax identifier
// with "24" when it is an employer's, "34" otherwise. Both cleaned; both
// empty when the provider has neither number, since NM108 without NM109 is
// not allowed.
IdentificationCode ProviderIdentification(const ProviderIdentity& provider);

// A facility: "XX" and the NPI when it has one, else "24" and its
// "Identifier". Both empty when it has neither.
IdentificationCode FacilityIdentification(std::string_view npi, std::string_view identifier);

// NM1 of a provider loop: entity code, entity type qualifier, the name
// elements and the identification code pair, without trailing empty
// elements (a provider without a number ends after its name).
std::string ProviderNameSegment(std::string_view entity_code, std::string_view entity_type,
                                const NameElements& name, const IdentificationCode& id);

// REF with a qualifier and an identifier, both written as given.
std::string ReferenceSegment(std::string_view qualifier, std::string_view identifier);

// A taxonomy code as PRV carries it: ten characters once blanks are
// removed, the last a letter, cleaned; empty when the code is not of that
// form.
std::string ValidTaxonomyCode(std::string_view code);

// The tax-identifier REF of a provider, written only beside an NPI: when
// the NPI and the tax identifier are both set, the qualifier "EI" ("SY"
// when it is not an employer's) and the number cleaned.
std::optional<ProviderSecondaryId> ProviderTaxIdReference(const ProviderIdentity& provider);

// The same for a facility: its "Identifier" cleaned, when the NPI and the
// identifier are both set. The qualifier belongs to the loop.
std::optional<std::string> FacilityTaxIdentifier(std::string_view npi,
                                                 std::string_view identifier);

}  // namespace emc::x12
