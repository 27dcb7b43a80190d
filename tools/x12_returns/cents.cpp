#include "tools/x12_returns/cents.h"

#include <cmath>

namespace emc::tools {

std::optional<Cents> ParseAmount(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  Cents whole = 0;
  Cents fraction = 0;  // in thousandths, for the rounding digit
  int fraction_digits = 0;
  bool digits = false;
  bool after_point = false;
  bool round_up = false;
  for (char c : text) {
    if (c == '.' && !after_point) {
      after_point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits = true;
    const int digit = c - '0';
    if (!after_point) {
      if (whole > 90'000'000'000'000'000 / 10) return std::nullopt;
      whole = whole * 10 + digit;
    } else if (fraction_digits < 2) {
      fraction = fraction * 10 + digit;
      ++fraction_digits;
    } else if (fraction_digits == 2) {
      round_up = digit >= 5;
      ++fraction_digits;
    }
  }
  if (!digits) return std::nullopt;
  while (fraction_digits < 2) {
    fraction *= 10;
    ++fraction_digits;
  }
  const Cents cents = whole * 100 + fraction + (round_up ? 1 : 0);
  return negative ? -cents : cents;
}

std::string AmountText(Cents amount) {
  std::string text = amount < 0 ? "-" : "";
  const Cents magnitude = amount < 0 ? -amount : amount;
  text += std::to_string(magnitude / 100);
  const Cents cents = magnitude % 100;
  if (cents != 0) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

Cents PercentOf(Cents amount, int percent) {
  const Cents product = amount * percent;
  return product >= 0 ? (product + 50) / 100 : -((-product + 50) / 100);
}

Cents CentsOf(double amount) { return static_cast<Cents>(std::llround(amount * 100.0)); }

}  // namespace emc::tools
