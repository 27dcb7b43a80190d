// Values of a service line (tblTransaction) that more than one segment of
// the line carries in the same form: SV1 and, in a secondary run, SVD.

#pragma once

#include <string>

#include "engine/engine.h"

namespace emc::x12 {

// The line's modifiers as further components of a procedure composite:
// ":25:59" for "Modifier 1" 25 and "Modifier 3" 59. Each is cleaned; one
// that is empty once cleaned leaves no gap. Empty without modifiers.
std::string ModifierComponents(db::DataSet& line);

// What a line's quantity counts, and how many.
struct LineQuantity {
  std::string unit;      // "MJ" (minutes) or "UN" (units)
  std::string quantity;  // e.g. "15", "2", ".5"
};

// Minutes when "Minutes" is neither empty nor 0, else "Units". The number
// loses the zero in front of its decimal point: 0.5 is written ".5".
LineQuantity QuantityOfLine(db::DataSet& line);

}  // namespace emc::x12
