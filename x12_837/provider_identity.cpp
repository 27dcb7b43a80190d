#include "x12_837/provider_identity.h"

#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

std::string Text(db::DataSet& record, std::string_view field) {
  return record.FieldByName(field).AsString();
}

}  // namespace

bool IsNpiOnlyCarrier(db::DataSet& carrier) {
  const db::Field npi_only = carrier.FieldByName("NPIONLY");
  return (npi_only.IsNull() || npi_only.AsBoolean()) &&
         UpperCase(Text(carrier, "Practice ID Number")) == "NPI:";
}

std::string EntityTypeQualifier(db::DataSet& record) {
  return Text(record, "EntityType") == "2" ? "2" : "1";
}

NameElements PersonOrOrganizationName(db::DataSet& provider) {
  if (Text(provider, "EntityType") == "2") {
    return {CleanAlphaNumeric(Text(provider, "Last Name") + Text(provider, "First Name")), "", ""};
  }
  return {CleanAlphaNumeric(Text(provider, "Last Name")),
          CleanAlphaNumeric(Text(provider, "First Name")),
          CleanAlphaNumeric(Text(provider, "Middle Initial"))};
}

IdentificationCode ProviderIdentification(db::DataSet& provider) {
  const std::string npi = CleanAlphaNumeric(Text(provider, "National Provider Identifier"));
  if (!npi.empty()) return {"XX", npi};
  const std::string tax_id = CleanAlphaNumeric(Text(provider, "SSN or Fed Tax ID"));
  if (tax_id.empty()) return {};
  return {provider.FieldByName("Federal Tax ID Indicator").AsBoolean() ? "24" : "34", tax_id};
}

IdentificationCode FacilityIdentification(db::DataSet& facility) {
  const std::string npi = CleanAlphaNumeric(Text(facility, "National Provider Identifier"));
  if (!npi.empty()) return {"XX", npi};
  const std::string identifier = CleanAlphaNumeric(Text(facility, "Identifier"));
  if (identifier.empty()) return {};
  return {"24", identifier};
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
  if (compact.size() != 10) return {};
  const char last = compact.back();
  const bool letter = (last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z');
  return letter ? CleanAlphaNumeric(compact) : std::string();
}

std::optional<ProviderSecondaryId> ProviderTaxIdReference(db::DataSet& provider) {
  const std::string tax_id = CleanAlphaNumeric(Text(provider, "SSN or Fed Tax ID"));
  if (Text(provider, "National Provider Identifier").empty() || tax_id.empty()) {
    return std::nullopt;
  }
  return ProviderSecondaryId{
      provider.FieldByName("Federal Tax ID Indicator").AsBoolean() ? "EI" : "SY", tax_id};
}

std::optional<std::string> FacilityTaxIdentifier(db::DataSet& facility) {
  const std::string identifier = CleanAlphaNumeric(Text(facility, "Identifier"));
  if (Text(facility, "National Provider Identifier").empty() || identifier.empty()) {
    return std::nullopt;
  }
  return identifier;
}

}  // namespace emc::x12
