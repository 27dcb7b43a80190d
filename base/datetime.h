// Calendar values as the practice tables hold them.
//
// A Date is a calendar day; a default-constructed Date is the empty date that
// an unset date field reads as. A DateTime adds the time of day. Both order
// and compare as their calendar position.
//
// Texts use the program's short date format, "mm/dd/yyyy" (with the time
// appended as "hh:nn:ss" for date-times). Parsing accepts the "m/d/yyyy"
// form of the xBase CtoD function as well, and ISO "yyyy-mm-dd".

#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace emc::base {

struct Date {
  int year = 0;   // 0 for the empty date
  int month = 0;  // 1..12
  int day = 0;    // 1..31

  bool empty() const { return year == 0; }
  auto operator<=>(const Date&) const = default;

  // "mm/dd/yyyy"; empty text for the empty date.
  std::string ToText() const;
  // "yyyymmdd"; empty text for the empty date.
  std::string ToCCYYMMDD() const;
  // "yyyy-mm-dd", the form the engine stores.
  std::string ToIso() const;

  // Days since 1899-12-30 (the epoch of the practice program's date-times),
  // for date arithmetic.
  int SerialDay() const;
  static Date FromSerialDay(int serial);

  // Accepts "m/d/yyyy", "mm/dd/yyyy" (optionally followed by a time) and
  // "yyyy-mm-dd[...]". An empty or all-blank text gives the empty date;
  // anything else that is not a valid day gives nullopt.
  static std::optional<Date> Parse(std::string_view text);
  static bool IsValid(int year, int month, int day);
};

struct DateTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool empty() const { return date.empty(); }
  auto operator<=>(const DateTime&) const = default;

  // "mm/dd/yyyy hh:nn:ss"; empty text for the empty date-time.
  std::string ToText() const;
  // "yyyy-mm-dd hh:nn:ss.zzz", the form the engine stores.
  std::string ToIso() const;

  // The same moment moved by a whole number of days.
  DateTime AddDays(int days) const;

  // Accepts every form Date::Parse does, with an optional "h:n[:s[.z]]" time
  // after a blank or a "T". Missing time parts are zero.
  static std::optional<DateTime> Parse(std::string_view text);
};

}  // namespace emc::base
