// Amounts and quantities as remittance files and the tracker's boxes carry
// them: an optional minus, digits, and an optional decimal point with more
// digits ("56.52", "-1.08", "5", ".5"). Nothing else is a number here: no
// blanks, no plus sign, no exponent, no thousands separator, so that a
// garbled element is refused instead of read as part of itself.
//
// Money is kept in whole cents from the moment it is read, so that sums and
// comparisons are exact; the practice tables store dollars, which cents
// give back exactly (see DollarsOf).

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emc::remittance {

// The amount in whole cents; digits past the second decimal round to the
// nearest cent, halves away from zero. nullopt when `text` is not a number.
std::optional<std::int64_t> ParseCents(std::string_view text);

// A quantity or rate (units, a percentage): the same form, any number of
// decimals. nullopt when `text` is not a number.
std::optional<double> ParseQuantity(std::string_view text);

// The amount in dollars, as the tables store it: the double nearest to
// cents / 100, which is also what the text "12.34" reads as.
double DollarsOf(std::int64_t cents);

// "12.34", "-0.05", "0.00": the amount with two decimals (the tracker's
// fixed format).
std::string FixedTwoDecimals(std::int64_t cents);

}  // namespace emc::remittance
