#include "remittance/amount_text.h"

#include <cstdlib>

#include "base/ascii_digits.h"

namespace emc::remittance {

namespace {

// An optional minus, digits, an optional point with more digits, and at
// least one digit in all.
bool IsDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  return !(whole.empty() && fraction.empty()) && base::AllAsciiDigits(whole) && base::AllAsciiDigits(fraction);
}

}  // namespace

std::optional<double> ParseQuantity(std::string_view text) {
  if (!IsDecimal(text)) return std::nullopt;
  const std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

std::string FixedTwoDecimals(base::Cents amount) {
  const std::int64_t cents = amount.count();
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  std::string fraction = std::to_string(magnitude % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

}  // namespace emc::remittance
