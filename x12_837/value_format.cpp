#include "x12_837/value_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/ascii_text.h"

namespace emc::x12 {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDelimiter(char c) { return c == kElementSeparator || c == kComponentSeparator; }

std::string Padded(std::string_view s, int width, bool on_left) {
  std::string out = UpperCase(s);
  if (width > 0 && out.size() < static_cast<std::size_t>(width)) {
    const std::size_t fill = static_cast<std::size_t>(width) - out.size();
    out.insert(on_left ? out.begin() : out.end(), fill, ' ');
  }
  return out;
}

// Two digits of a number in 0..99.
void AppendTwoDigits(std::string& out, int n) {
  out.push_back(static_cast<char>('0' + n / 10));
  out.push_back(static_cast<char>('0' + n % 10));
}

// A date the file formats can carry: a calendar day of the years 1 to 9999.
bool IsWritableDate(const base::Date& d) {
  return !d.empty() && d.year >= 1 && d.year <= 9999 &&
         base::Date::IsValid(d.year, d.month, d.day);
}

bool IsTimeOfDay(const base::DateTime& t) {
  return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 59;
}

// Reads an unsigned decimal number at s[pos...]; advances pos. Returns the
// count of digits read (0 when none); too many digits to be a date part
// give a value that fails the calendar check.
int ReadNumber(std::string_view s, std::size_t& pos, int& value) {
  int digits = 0;
  value = 0;
  while (pos < s.size() && IsDigit(s[pos])) {
    if (value < 100000) value = value * 10 + (s[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits;
}

}  // namespace

// ---------------------------------------------------------------------------
// Segment assembly

std::string BeginSegment(std::string_view segment_id) {
  std::string s;
  s.reserve(80);
  s.append(segment_id);
  s.push_back(kElementSeparator);
  return s;
}

void AddElement(std::string& segment, std::string_view value) {
  segment.append(value);
  segment.push_back(kElementSeparator);
}

void AddLastElement(std::string& segment, std::string_view value) { segment.append(value); }

std::string StripTrailingDelimiters(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsDelimiter(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string StripTrailingDelimitersAndZeros(std::string_view text) {
  std::size_t end = text.size();
  for (;;) {
    while (end > 0 && IsDelimiter(text[end - 1])) --end;
    // A last element (or component) that is exactly "0" goes too, with the
    // separator in front of it on the next turn.
    if (end >= 2 && text[end - 1] == '0' && IsDelimiter(text[end - 2])) {
      end -= 1;
      continue;
    }
    break;
  }
  return std::string(text.substr(0, end));
}

std::string ElementAt(std::string_view text, int n) {
  if (n < 0) return {};
  std::size_t start = 0;
  for (int field = 0; field < n; ++field) {
    const std::size_t star = text.find(kElementSeparator, start);
    if (star == std::string_view::npos) return {};
    start = star + 1;
  }
  const std::size_t end = text.find(kElementSeparator, start);
  return std::string(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
}

// ---------------------------------------------------------------------------
// Cleaning

std::string CleanAlphaNumeric(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (IsAsciiLetter(c) || IsDigit(c) || c == ' ') out.push_back(base::UpperAscii(c));
  }
  return out;
}

std::string CleanReserved(std::string_view s) {
  static constexpr std::string_view kReserved = "%~*:@[]_{}\\|<>#$";
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (kReserved.find(c) == std::string_view::npos) out.push_back(base::UpperAscii(c));
  }
  return out;
}

std::string UpperCase(std::string_view s) { return base::UpperCaseAscii(s); }

std::string RemoveBlanks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Padding and numbers

std::string ZeroPad(std::int64_t n, int width) {
  // The magnitude as unsigned, so that the most negative value has one too.
  const std::uint64_t magnitude =
      n < 0 ? ~static_cast<std::uint64_t>(n) + 1 : static_cast<std::uint64_t>(n);
  std::string digits = std::to_string(magnitude);
  if (width > 0 && digits.size() < static_cast<std::size_t>(width)) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  }
  return n < 0 ? "-" + digits : digits;
}

std::string PadLeft(std::string_view s, int width) { return Padded(s, width, true); }

std::string PadRight(std::string_view s, int width) { return Padded(s, width, false); }

std::string ZeroFillLeft(std::string_view s, int width) {
  if (width <= 0) return {};
  std::string out = PadLeft(s, width);
  out.resize(static_cast<std::size_t>(width));
  for (char& c : out) {
    if (c == ' ') c = '0';
  }
  return out;
}

bool IsEmptyOrZero(std::string_view s) { return s.empty() || s == "0"; }

std::string AmountText(double x) {
  if (!std::isfinite(x) || std::fabs(x) < 1e-9) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", x);
  std::string text = buffer;
  if (text.find('e') == std::string::npos) return text;
  // Beyond 15 integer digits %g switches to exponent form, which an X12
  // decimal element cannot carry: write the rounded value in full instead.
  // (Small magnitudes that need an exponent were turned into "0" above, or
  // lie between 1e-9 and 1e-5, where 15 fixed decimals are enough.)
  std::snprintf(buffer, sizeof buffer, "%.15f", x);
  text = buffer;
  if (std::fabs(x) >= 1) {
    // Keep the first 15 significant digits and zero the rest.
    const std::size_t first = text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.');
    for (std::size_t i = first + 15; i < point; ++i) text[i] = '0';
    text.resize(point);
    return text;
  }
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string TextPart(std::string_view s, std::size_t pos, std::size_t count) {
  if (pos >= s.size()) return {};
  return std::string(s.substr(pos, count));
}

// ---------------------------------------------------------------------------
// Dates and times

std::string DateCCYYMMDD(const base::Date& d) {
  if (!IsWritableDate(d)) return "00000000";
  std::string out = ZeroPad(d.year, 4);
  AppendTwoDigits(out, d.month);
  AppendTwoDigits(out, d.day);
  return out;
}

std::string DateYYMMDD(const base::Date& d) {
  if (!IsWritableDate(d)) return "000000";
  std::string out;
  AppendTwoDigits(out, d.year % 100);
  AppendTwoDigits(out, d.month);
  AppendTwoDigits(out, d.day);
  return out;
}

std::optional<base::Date> TextToDate(std::string_view text, int current_year) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  int month = 0, day = 0, year = 0;
  if (ReadNumber(text, pos, month) == 0) return std::nullopt;
  if (pos >= text.size() || text[pos] != '/') return std::nullopt;
  ++pos;
  if (ReadNumber(text, pos, day) == 0) return std::nullopt;
  if (pos >= text.size() || text[pos] != '/') return std::nullopt;
  ++pos;
  const int year_digits = ReadNumber(text, pos, year);
  if (year_digits == 0) return std::nullopt;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos != text.size()) return std::nullopt;
  if (year_digits <= 2) {
    // The year of [current_year - 50, current_year + 49] that ends in
    // these two digits.
    const int lowest = current_year - 50;
    year = lowest + ((year - lowest) % 100 + 100) % 100;
  }
  const base::Date date{year, month, day};
  if (!IsWritableDate(date)) return std::nullopt;
  return date;
}

std::string DateCCYYMMDD(std::string_view text, int current_year) {
  return DateCCYYMMDD(TextToDate(text, current_year).value_or(base::Date{}));
}

std::string TimeHHMMSS(const base::DateTime& t) {
  if (!IsTimeOfDay(t)) return "000000";
  std::string out;
  AppendTwoDigits(out, t.hour);
  AppendTwoDigits(out, t.minute);
  AppendTwoDigits(out, t.second);
  return out;
}

std::string TimeHHMM(const base::DateTime& t) {
  if (!IsTimeOfDay(t)) return "0000";
  std::string out;
  AppendTwoDigits(out, t.hour);
  AppendTwoDigits(out, t.minute);
  return out;
}

bool IsUsableDate(std::string_view text, int current_year) {
  if (text.empty()) return false;
  const std::string upper = UpperCase(text);
  if (upper == "GRADUAL" || upper == "N/A") return false;
  return TextToDate(text, current_year).has_value();
}

bool IsUsableDate(const base::Date& d) { return IsWritableDate(d); }

}  // namespace emc::x12
