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
