#include "base/cents.h"

#include <cmath>

#include "base/ascii_digits.h"

namespace emc::base {

namespace {

// More whole digits than any amount a claim can carry would overflow.
constexpr std::size_t kMaxWholeDigits = 15;

}  // namespace

Cents Cents::OfAmount(double dollars) { return Cents(std::llround(dollars * 100.0)); }

std::optional<Cents> Cents::Parse(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!AllAsciiDigits(whole) || !AllAsciiDigits(fraction) || whole.size() > kMaxWholeDigits) {
    return std::nullopt;
  }
  std::int64_t count = 0;
  for (char c : whole) count = count * 10 + (c - '0');
  for (std::size_t n = 0; n < 2; ++n) {
    count = count * 10 + (n < fraction.size() ? fraction[n] - '0' : 0);
  }
  if (fraction.size() > 2 && fraction[2] >= '5') ++count;
  return Cents(negative ? -count : count);
}

double Cents::Dollars() const { return static_cast<double>(count_) / 100.0; }

std::string Cents::Text() const {
  std::string text = count_ < 0 ? "-" : "";
  // Unsigned, so that the most negative count has a magnitude too.
  const std::uint64_t magnitude =
      count_ < 0 ? 0 - static_cast<std::uint64_t>(count_) : static_cast<std::uint64_t>(count_);
  text += std::to_string(magnitude / 100);
  const unsigned cents = static_cast<unsigned>(magnitude % 100);
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

Cents Cents::PercentOf(int percent) const {
  const std::int64_t product = count_ * percent;
  return Cents(product >= 0 ? (product + 50) / 100 : -((-product + 50) / 100));
}

Cents Cents::WholeUnits() const {
  const std::int64_t magnitude = count_ < 0 ? -count_ : count_;
  std::int64_t units = magnitude / 100;
  const std::int64_t rest = magnitude % 100;
  if (rest > 50 || (rest == 50 && units % 2 == 1)) ++units;
  return Cents(count_ < 0 ? -units * 100 : units * 100);
}

}  // namespace emc::base
