#include "x12_837/element_values.h"

#include "x12_837/ansi_file.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

std::string FieldText(db::DataSet& record, std::string_view field) {
  return record.FieldByName(field).AsString();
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

std::string PatientLabel(db::TdmOrvaneCurrent& practice, std::string_view loop) {
  return LoopLabel(loop, FieldText(practice.tblPatient, "Chart Number"));
}

std::string UsableDate(db::DataSet& record, std::string_view field, int current_year) {
  const db::Field value = record.FieldByName(field);
  if (value.def().type == db::FieldType::kText) {
    const std::string text = value.AsString();
    return IsUsableDate(text, current_year) ? DateCCYYMMDD(text, current_year) : std::string();
  }
  const db::Date date = value.AsDate();
  return IsUsableDate(date) ? DateCCYYMMDD(date) : std::string();
}

}  // namespace emc::x12
