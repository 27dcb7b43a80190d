#include "x12_837/element_values.h"

#include <array>

#include "base/ascii_text.h"
#include "x12_837/ansi_file.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

std::string FieldText(db::DataSet& record, std::string_view field) {
  return record.FieldByName(field).AsString();
}

base::Cents FieldCents(db::DataSet& record, std::string_view field) {
  return base::Cents::OfAmount(record.FieldByName(field).AsFloat());
}

bool ReadsTrue(db::DataSet& record, std::string_view field) {
  return FieldText(record, field) == "True";
}

std::string Composite(std::initializer_list<std::string_view> components) {
  std::string out;
  bool first = true;
  for (std::string_view component : components) {
    if (!first) out.push_back(kComponentSeparator);
    out.append(component);
    first = false;
  }
  while (!out.empty() && out.back() == kComponentSeparator) out.pop_back();
  return out;
}

namespace {

struct FilingIndicator {
  std::string_view carrier_type;
  std::string_view code;
};
constexpr std::array<FilingIndicator, 9> kFilingIndicators = {{{"FECA", "OF"},
                                                               {"Medicare", "MB"},
                                                               {"Medicaid", "MC"},
                                                               {"Blue Cross/Shield", "BL"},
                                                               {"Champus", "CH"},
                                                               {"ChampsVA", "VA"},
                                                               {"Worker's Comp", "WC"},
                                                               {"HMO", "HM"},
                                                               {"PPO", "12"}}};

}  // namespace

std::string_view ClaimFilingIndicator(std::string_view carrier_type) {
  for (const FilingIndicator& entry : kFilingIndicators) {
    if (entry.carrier_type == carrier_type) return entry.code;
  }
  return "CI";
}

std::string GenderCode(std::string_view sex) {
  const char first = sex.empty() ? ' ' : base::UpperAscii(sex.front());
  return first == 'F' || first == 'M' ? std::string(1, first) : std::string("U");
}

std::string PatientSignatureSource(bool patient_signed, bool accepts_assignment,
                                   bool case_provider_signed) {
  if (patient_signed) return accepts_assignment ? "B" : "S";
  if (accepts_assignment) return "M";
  if (case_provider_signed) return "P";
  return "";
}

std::string PatientLabel(db::TdmOrvaneCurrent& practice, std::string_view loop) {
  return LoopLabel(loop, FieldText(practice.tblPatient, "Chart Number"));
}

std::string UsableDate(db::DataSet& record, std::string_view field, int current_year) {
  const db::Field value = record.FieldByName(field);
  if (value.def().type == db::FieldType::kText) {
    const std::string text = value.AsString();
    return IsUsableDate(text, current_year) ? DateCCYYMMDD(text, current_year) : std::string();
  }
  const base::Date date = value.AsDate();
  return IsUsableDate(date) ? DateCCYYMMDD(date) : std::string();
}

}  // namespace emc::x12
