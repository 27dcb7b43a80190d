/*
 * Builds the parts of a service line that SV1 and SVD write alike: the modifier tail of the
 * procedure composite, and the quantity with its unit.
 */
#include "x12_837/service_line_values.h"

#include "x12_837/value_format.h"

namespace emc::x12 {

std::string ModifierComponents(db::DataSet& line) {
  std::string components;
  for (const char* field : {"Modifier 1", "Modifier 2", "Modifier 3", "Modifier 4"}) {
    const std::string modifier = CleanAlphaNumeric(line.FieldByName(field).AsString());
    if (modifier.empty()) continue;
    components.push_back(kComponentSeparator);
    components += modifier;
  }
  return components;
}

LineQuantity QuantityOfLine(db::DataSet& line) {
  const std::string minutes = line.FieldByName("Minutes").AsString();
  // A "Minutes" of exactly "0" counts as untimed, so "Units" goes out with "UN".
  const bool timed = !minutes.empty() && minutes != "0";
  LineQuantity result{timed ? "MJ" : "UN",
                      timed ? minutes : line.FieldByName("Units").AsString()};
  // Only a leading "0." is cut: "0.25" becomes ".25", while "10.5" and "0" stay as they are.
  if (result.quantity.starts_with("0.")) result.quantity.erase(0, 1);
  return result;
}

}  // namespace emc::x12
