#include "remittance/amount_text.h"

#include <cstdlib>

namespace emc::remittance {

namespace {

// The parts of a number in the accepted form, or nullopt.
struct DecimalParts {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
};

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<DecimalParts> SplitDecimal(std::string_view text) {
  DecimalParts parts;
  if (!text.empty() && text.front() == '-') {
    parts.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  parts.whole = text.substr(0, point);
  if (point != std::string_view::npos) parts.fraction = text.substr(point + 1);
  if (parts.whole.empty() && parts.fraction.empty()) return std::nullopt;
  if (!AllDigits(parts.whole) || !AllDigits(parts.fraction)) return std::nullopt;
  return parts;
}

// More digits than any amount a claim can carry would overflow the cents.
constexpr std::size_t kMaxWholeDigits = 15;

}  // namespace

std::optional<std::int64_t> ParseCents(std::string_view text) {
  const std::optional<DecimalParts> parts = SplitDecimal(text);
  if (!parts || parts->whole.size() > kMaxWholeDigits) return std::nullopt;
  std::int64_t cents = 0;
  for (char c : parts->whole) cents = cents * 10 + (c - '0');
  for (std::size_t n = 0; n < 2; ++n) {
    cents = cents * 10 + (n < parts->fraction.size() ? parts->fraction[n] - '0' : 0);
  }
  if (parts->fraction.size() > 2 && parts->fraction[2] >= '5') ++cents;
  return parts->negative ? -cents : cents;
}

std::optional<double> ParseQuantity(std::string_view text) {
  if (!SplitDecimal(text)) return std::nullopt;
  const std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

double DollarsOf(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

std::string FixedTwoDecimals(std::int64_t cents) {
  const std::int64_t magnitude = cents < 0 ? -cents : cents;
  std::string fraction = std::to_string(magnitude % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

}  // namespace emc::remittance
