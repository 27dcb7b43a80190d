// Amounts and quantities as remittance files and the tracker's boxes carry
// them: an optional minus, digits, and an optional decimal point with more
// digits ("56.52", "-1.08", "5", ".5"). Nothing else is a number here: no
// blanks, no plus sign, no exponent, no thousands separator, so that a
// garbled element is refused instead of read as part of itself.
//
// Amounts are read in whole cents by base::Cents::Parse, which takes the
// same form.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/cents.h"

namespace emc::remittance {

// A quantity or rate (units, a percentage): the same form, any number of
// decimals. nullopt when `text` is not a number.
std::optional<double> ParseQuantity(std::string_view text);

// "12.34", "-0.05", "0.00": the amount with two decimals (the tracker's
// fixed format).
std::string FixedTwoDecimals(base::Cents amount);

}  // namespace emc::remittance
