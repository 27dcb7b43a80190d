/*
 * Turns a provider's or a facility's stored fields into the name, identification and reference
 * elements of the provider loops' NM1 and REF segments. ReadProviderIdentity copies the current
 * record once. Apart from IsNpiOnlyCarrier, the functions then work on those plain values. A loop
 * builds its name, its NM108/NM109 pair and its optional tax REF from the same copy. The pair and
 * the REF are chosen so that a tax identifier already sent in NM109 is not repeated in a REF.
 */
#include "x12_837/provider_identity.h"

#include "x12_837/element_values.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

bool IsNpiOnlyCarrier(db::DataSet& carrier) {
  const db::Field npi_only = carrier.FieldByName("NPIONLY");
  // Example: NPIONLY null and Practice ID Number "npi:" upper-case to "NPI:", so the result is
  // true; an explicit false NPIONLY gives false whatever the number.
  return (npi_only.IsNull() || npi_only.AsBoolean()) &&
         UpperCase(FieldText(carrier, "Practice ID Number")) == "NPI:";
}

std::string EntityTypeQualifier(std::string_view entity_type) {
  return entity_type == "2" ? "2" : "1";
}

ProviderIdentity ReadProviderIdentity(db::DataSet& provider) {
  return ProviderIdentity{
      FieldText(provider, "EntityType"),
      FieldText(provider, "Last Name"),
      FieldText(provider, "First Name"),
      FieldText(provider, "Middle Initial"),
      FieldText(provider, "National Provider Identifier"),
      FieldText(provider, "SSN or Fed Tax ID"),
      provider.FieldByName("Federal Tax ID Indicator").AsBoolean(),
  };
}

NameElements PersonOrOrganizationName(const ProviderIdentity& provider) {
  if (provider.entity_type == "2") {
    // Joined before cleaning: last "ACME" and first "LAB" give NM103 "ACMELAB".
    return {CleanAlphaNumeric(provider.last_name + provider.first_name), "", ""};
  }
  return {CleanAlphaNumeric(provider.last_name), CleanAlphaNumeric(provider.first_name),
          CleanAlphaNumeric(provider.middle_initial)};
}

IdentificationCode ProviderIdentification(const ProviderIdentity& provider) {
  const std::string npi = CleanAlphaNumeric(provider.npi);
  // The NPI wins even when a tax identifier is also set; that number then goes only to the REF of
  // ProviderTaxIdReference.
  if (!npi.empty()) return {"XX", npi};
  const std::string tax_id = CleanAlphaNumeric(provider.tax_id);
  // The empty pair lets ProviderNameSegment strip NM108 and NM109 as trailing empty elements.
  if (tax_id.empty()) return {};
  return {provider.employer_tax_id ? "24" : "34", tax_id};
}

IdentificationCode FacilityIdentification(std::string_view npi, std::string_view identifier) {
  const std::string cleaned_npi = CleanAlphaNumeric(npi);
  if (!cleaned_npi.empty()) return {"XX", cleaned_npi};
  const std::string cleaned_identifier = CleanAlphaNumeric(identifier);
  if (cleaned_identifier.empty()) return {};
  // A facility's identifier is always qualified "24"; there is no person form as for providers.
  return {"24", cleaned_identifier};
}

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
  // Example: a person with no middle initial and no numbers ends at NM104, since NM105 to NM109
  // are all empty.
  return StripTrailingDelimiters(nm1);
}

std::string ReferenceSegment(std::string_view qualifier, std::string_view identifier) {
  std::string ref = BeginSegment("REF");
  AddElement(ref, qualifier);
  AddLastElement(ref, identifier);
  return ref;
}

std::string ValidTaxonomyCode(std::string_view code) {
  const std::string compact = RemoveBlanks(code);
  // Example: "207Q 00000X" loses its blank, has ten characters ending in a letter and passes; a
  // nine-character code gives "".
  if (compact.size() != 10) return {};
  const char last = compact.back();
  const bool letter = (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z');
  return letter ? CleanAlphaNumeric(compact) : std::string();
}

std::optional<ProviderSecondaryId> ProviderTaxIdReference(const ProviderIdentity& provider) {
  const std::string tax_id = CleanAlphaNumeric(provider.tax_id);
  // Without an NPI the tax identifier is already NM109 (ProviderIdentification), so the REF is
  // offered only beside an NPI.
  if (provider.npi.empty() || tax_id.empty()) return std::nullopt;
  return ProviderSecondaryId{provider.employer_tax_id ? "EI" : "SY", tax_id};
}

std::optional<std::string> FacilityTaxIdentifier(std::string_view npi,
                                                 std::string_view identifier) {
  std::string cleaned = CleanAlphaNumeric(identifier);
  // Mirrors FacilityIdentification: the identifier becomes a REF only when the NPI took NM109.
  if (npi.empty() || cleaned.empty()) return std::nullopt;
  return cleaned;
}

}  // namespace emc::x12
