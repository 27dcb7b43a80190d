#include "base/datetime.h"

#include <cstdio>

namespace emc::base {

namespace {

// Days from 1970-01-01 to the given civil day (proleptic Gregorian), after
// H. Hinnant's days_from_civil.
int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date CivilFromDays(int z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return Date{yoe + era * 400 + (m <= 2), m, d};
}

// 1899-12-30, day 0 of the practice program's serial dates.
constexpr int kSerialEpoch = -25569;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A small cursor over the text being parsed.
struct Scanner {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  bool Accept(char c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }
  // Reads 1..max_digits decimal digits; false when there is none.
  bool Number(int max_digits, int* value, int* digits = nullptr) {
    int n = 0, count = 0;
    while (count < max_digits && !AtEnd() && text[pos] >= '0' && text[pos] <= '9') {
      n = n * 10 + (text[pos] - '0');
      ++pos;
      ++count;
    }
    if (digits) *digits = count;
    *value = n;
    return count > 0;
  }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text[pos])) ++pos;
  }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The date at the start of the scanner: "m/d/yyyy" or "yyyy-mm-dd".
std::optional<Date> ScanDate(Scanner& s) {
  int a = 0, digits = 0;
  if (!s.Number(4, &a, &digits)) return std::nullopt;
  Date d;
  if (digits == 4 && s.Accept('-')) {
    d.year = a;
    if (!s.Number(2, &d.month) || !s.Accept('-') || !s.Number(2, &d.day)) {
      return std::nullopt;
    }
  } else if (digits <= 2 && s.Accept('/')) {
    d.month = a;
    int year_digits = 0;
    if (!s.Number(2, &d.day) || !s.Accept('/') || !s.Number(4, &d.year, &year_digits) ||
        year_digits != 4) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  if (!Date::IsValid(d.year, d.month, d.day)) return std::nullopt;
  return d;
}

// The optional time after a date: nothing, or a blank or "T" and
// "h:n[:s[.z]]". Fills `t` and returns false on anything else.
bool ScanTime(Scanner& s, DateTime* t) {
  s.SkipBlanks();
  if (s.AtEnd()) return true;
  if (s.Peek() == 'T' || s.Peek() == 't') ++s.pos;
  s.SkipBlanks();
  if (!s.Number(2, &t->hour) || !s.Accept(':') || !s.Number(2, &t->minute)) return false;
  if (s.Accept(':')) {
    if (!s.Number(2, &t->second)) return false;
    if (s.Accept('.')) {
      int digits = 0;
      if (!s.Number(3, &t->millisecond, &digits)) return false;
      for (; digits < 3; ++digits) t->millisecond *= 10;
      while (!s.AtEnd() && s.Peek() >= '0' && s.Peek() <= '9') ++s.pos;  // finer parts
    }
  }
  s.SkipBlanks();
  return s.AtEnd() && t->hour < 24 && t->minute < 60 && t->second < 60;
}

std::optional<DateTime> ParseDateAndTime(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return DateTime{};
  Scanner s{text};
  std::optional<Date> date = ScanDate(s);
  if (!date) return std::nullopt;
  DateTime t;
  t.date = *date;
  if (!ScanTime(s, &t)) return std::nullopt;
  return t;
}

}  // namespace

bool Date::IsValid(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string Date::ToText() const {
  if (empty()) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month, day, year);
  return buf;
}

std::string Date::ToCCYYMMDD() const {
  if (empty()) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
  return buf;
}

std::string Date::ToIso() const {
  if (empty()) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

int Date::SerialDay() const {
  if (empty()) return 0;
  return DaysFromCivil(year, month, day) - kSerialEpoch;
}

Date Date::FromSerialDay(int serial) { return CivilFromDays(serial + kSerialEpoch); }

std::optional<Date> Date::Parse(std::string_view text) {
  std::optional<DateTime> t = ParseDateAndTime(text);
  if (!t) return std::nullopt;
  return t->date;
}

std::string DateTime::ToText() const {
  if (empty()) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", date.month, date.day,
                date.year, hour, minute, second);
  return buf;
}

std::string DateTime::ToIso() const {
  if (empty()) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", date.year, date.month,
                date.day, hour, minute, second, millisecond);
  return buf;
}

DateTime DateTime::AddDays(int days) const {
  if (empty()) return *this;
  DateTime t = *this;
  t.date = Date::FromSerialDay(date.SerialDay() + days);
  return t;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  return ParseDateAndTime(text);
}

}  // namespace emc::base
