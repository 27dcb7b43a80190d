// Money in whole cents.
//
// The practice tables store amounts as floating-point numbers of dollars
// and X12 files carry them as decimal texts. Added up as doubles they
// gather binary noise (0.1 + 0.2 is not 0.3), so that totals need rounding
// helpers and comparisons need tolerances. Every amount that is summed or
// compared is therefore turned into whole cents where it is read, and back
// into dollars or text only where it is stored or written; sums and
// comparisons of Cents are exact.
//
//   base::Cents total;
//   for (double stored : charges) total += base::Cents::OfAmount(stored);
//   segment += total.Text();   // "393", "123.4", "0.05"

#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emc::base {

class Cents {
 public:
  constexpr Cents() = default;
  constexpr explicit Cents(std::int64_t count) : count_(count) {}

  // An amount as the practice tables store it, a number of dollars, to the
  // nearest cent, halves away from zero: 12.345 is 12.35, -12.346 is
  // -12.35, and -12.34 stays -12.34 although its binary value lies a hair
  // above it. This is the one rounding of a stored amount: the amounts
  // the practice enters have two decimals, so it only takes away the
  // binary noise.
  static Cents OfAmount(double dollars);

  // The amount an X12 decimal text or an entry box gives: an optional
  // minus, digits, an optional point and more digits ("56.52", "-1.08",
  // "5", ".5", "7."). Digits past the second decimal round to the nearest
  // cent, halves away from zero. nullopt for anything else (blanks, a plus
  // sign, an exponent, a thousands separator, more than 15 whole digits),
  // so that a garbled element is refused instead of read as part of
  // itself.
  static std::optional<Cents> Parse(std::string_view text);

  constexpr std::int64_t count() const { return count_; }

  // The amount in dollars as the tables store it: the double nearest to
  // count / 100, which is also what the text "12.34" reads as.
  double Dollars() const;

  // The shortest decimal text, as X12 amounts are written: 9500 is "95",
  // 9550 "95.5", 9505 "95.05", -320 "-3.2", 0 "0".
  std::string Text() const;

  constexpr bool IsZero() const { return count_ == 0; }
  constexpr Cents Abs() const { return Cents(count_ < 0 ? -count_ : count_); }

  // `percent` of the amount, to the nearest cent, halves away from zero.
  Cents PercentOf(int percent) const;

  // The amount in whole dollars, halves to even, as the practice program
  // rounds when it weighs a payment against a charge: 99.50 is 100, 100.50
  // is 100.
  Cents WholeUnits() const;

  constexpr Cents operator-() const { return Cents(-count_); }
  constexpr Cents& operator+=(Cents other) {
    count_ += other.count_;
    return *this;
  }
  constexpr Cents& operator-=(Cents other) {
    count_ -= other.count_;
    return *this;
  }
  friend constexpr Cents operator+(Cents a, Cents b) { return a += b; }
  friend constexpr Cents operator-(Cents a, Cents b) { return a -= b; }
  friend constexpr auto operator<=>(Cents a, Cents b) = default;

 private:
  std::int64_t count_ = 0;
};

}  // namespace emc::base
