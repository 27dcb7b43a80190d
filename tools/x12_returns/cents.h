// Money in the return files: whole cents, read from and written as X12
// decimal amounts ("R" elements).

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emc::tools {

using Cents = std::int64_t;

// "95", "95.5", "-3.20", ".5" and the like; more than two decimals are
// rounded to the cent, halves away from zero. Nothing for text that is not
// a decimal number.
std::optional<Cents> ParseAmount(std::string_view text);

// The shortest X12 form: 9500 is "95", 9550 "95.5", 9555 "95.55", -320
// "-3.2".
std::string AmountText(Cents amount);

// `percent` of `amount`, rounded to the cent, halves away from zero.
Cents PercentOf(Cents amount, int percent);

// A practice amount stored as a floating-point number of currency units.
Cents CentsOf(double amount);

}  // namespace emc::tools
