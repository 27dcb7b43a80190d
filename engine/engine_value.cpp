/*
 * Turns any Value into the form a field of a given type stores, and reads stored values back as
 * text, numbers, logicals and dates. ToFieldValue is the write path: it switches on the field type
 * and hands off to the cutting, range-checking and rounding helpers above it, turning blank text
 * and empty dates into the null monostate. The ValueTo readers go the other way and read null as
 * the zero of their kind. A conversion that cannot be made returns nullopt instead of throwing.
 * The text parsers trim blanks and tabs first and refuse any trailing characters.
 */
#include "engine/engine_value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace emc::db {

namespace {

// A text cut to `size` characters (UTF-8 sequences are kept whole).
std::string_view CutToCharacters(std::string_view s, int size) {
  // A byte length at or below `size` means at most `size` characters, so nothing needs cutting; a
  // size of zero or less leaves the text whole.
  if (size <= 0 || static_cast<int>(s.size()) <= size) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only lead bytes are counted, not 10xxxxxx continuation bytes, and the post-increment cuts
    // just before the lead byte of character size+1. For "héllo" with size 2: h counts 1, é counts
    // 2 and its second byte is skipped, and at the first l the count already equals 2, so "hé"
    // (three bytes) is kept.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && count++ == size) {
      return s.substr(0, i);
    }
  }
  return s;
}

// Money and BCD keep four decimals, so that sums of cents stay exact when
// they are read back.
double RoundToFourDecimals(double v) {
  // Infinities, NaN and magnitudes of 1e14 or more pass unchanged: at that size the gap between
  // neighbouring doubles (about 0.016) is already wider than a ten-thousandth, so there is nothing
  // to round.
  if (!std::isfinite(v) || std::fabs(v) >= 1e14) return v;
  // Example: 0.1 + 0.2 is 0.30000000000000004; times 10000 it rounds to 3000, which divides back
  // to 0.3.
  return std::round(v * 10000.0) / 10000.0;
}

// Gives a whole number within [lo, hi], or null for blank text. A value outside the range, text
// with a fraction, a logical or a date gives nullopt.
std::optional<Value> ToIntegerValue(const Value& v, std::int64_t lo, std::int64_t hi) {
  std::optional<std::int64_t> n;
  if (const double* d = std::get_if<double>(&v)) {
    if (!std::isfinite(*d)) return std::nullopt;
    // A double with a fraction is rounded to the nearest whole number in the current rounding
    // mode, unlike text, where a fraction is refused.
    double r = std::nearbyint(*d);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return std::nullopt;
    n = static_cast<std::int64_t>(r);
  } else if (const std::string* s = std::get_if<std::string>(&v)) {
    if (Trim(*s).empty()) return Value{};
    n = ParseInteger(*s);
    if (!n) {
      // "12.0" is a whole number too.
      std::optional<double> d = ParseNumber(*s);
      // Besides "12.0", text such as "1e3" takes this path and is kept when whole. Digits too
      // large for int64 also end up here and are then stopped by the range check.
      if (!d || *d != std::nearbyint(*d)) return std::nullopt;
      return ToIntegerValue(Value{*d}, lo, hi);
    }
  } else if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) {
    n = *i;
  } else {
    return std::nullopt;
  }
  // Example: 40000 for a small integer (hi 32767) gives nullopt.
  if (*n < lo || *n > hi) return std::nullopt;
  return Value{*n};
}

// Strings go through ParseNumber and numbers through ValueToFloat. A logical or a date leaves `d`
// empty and is refused, although ValueToFloat would read them. NaN and infinities are refused as
// well.
std::optional<Value> ToFloatValue(const Value& v, bool decimal) {
  std::optional<double> d;
  if (const std::string* s = std::get_if<std::string>(&v)) {
    if (Trim(*s).empty()) return Value{};
    d = ParseNumber(*s);
  } else if (std::holds_alternative<double>(v) || std::holds_alternative<std::int64_t>(v)) {
    d = ValueToFloat(v);
  }
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return Value{decimal ? RoundToFourDecimals(*d) : *d};
}

}  // namespace

// Only blanks and tabs are trimmed; newlines and other whitespace stay.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimRight(s);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Only ASCII letters change; every other byte, UTF-8 sequences included, is kept as it is.
std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Compares byte by byte with ASCII case folding, so texts of different byte length never match.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsNumberType(FieldType type) {
  switch (type) {
    case FieldType::kInteger:
    case FieldType::kSmallInt:
    case FieldType::kAutoInc:
    case FieldType::kFloat:
    case FieldType::kMoney:
    case FieldType::kBcd:
      return true;
    default:
      return false;
  }
}

bool IsTextType(FieldType type) {
  return type == FieldType::kText || type == FieldType::kMemo || type == FieldType::kBlob;
}

std::string FormatNumber(double v) {
  if (v == 0) return "0";  // also for -0
  char buf[32];
  // std::to_chars without a format gives the shortest text that reads back as the same double; a
  // failed conversion would give an empty string.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  // from_chars accepts a leading minus but not a plus, so one plus is dropped here. The whole
  // trimmed text must be consumed, so "12abc" gives nullopt, and so does text out of the double
  // range such as "1e400".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<bool> ParseLogical(std::string_view text) {
  text = Trim(text);
  for (std::string_view t : {"true", "t", "yes", "y", ".t."}) {
    if (EqualsIgnoreCase(text, t)) return true;
  }
  for (std::string_view f : {"false", "f", "no", "n", ".f."}) {
    if (EqualsIgnoreCase(text, f)) return false;
  }
  return std::nullopt;
}

std::optional<Value> ToFieldValue(const FieldDef& def, const Value& v) {
  // Null stays null for every field type, before any type check.
  if (std::holds_alternative<std::monostate>(v)) return Value{};
  switch (def.type) {
    case FieldType::kText: {
      std::string text = ValueToText(v);
      // The cut comes before the trim, so with size 3 "ab  c" becomes "ab " and then "ab"; a text
      // of only blanks ends up null.
      std::string_view cut = TrimRight(CutToCharacters(text, def.size));
      if (cut.empty()) return Value{};
      return Value{std::string(cut)};
    }
    // Memo and blob keep their text byte for byte, with no cutting or trimming; only the empty
    // text becomes null.
    case FieldType::kMemo:
    case FieldType::kBlob: {
      std::string text = ValueToText(v);
      if (text.empty()) return Value{};
      return Value{std::move(text)};
    }
    case FieldType::kInteger:
    case FieldType::kAutoInc:
      return ToIntegerValue(v, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
    case FieldType::kSmallInt:
      return ToIntegerValue(v, std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max());
    case FieldType::kFloat:
      return ToFloatValue(v, false);
    case FieldType::kMoney:
    case FieldType::kBcd:
      return ToFloatValue(v, true);
    case FieldType::kLogical: {
      // A logical field takes only a bool or a logical spelling; the number 1 or a date is
      // refused.
      if (const bool* b = std::get_if<bool>(&v)) return Value{*b};
      if (const std::string* s = std::get_if<std::string>(&v)) {
        if (Trim(*s).empty()) return Value{};
        if (std::optional<bool> b = ParseLogical(*s)) return Value{*b};
      }
      return std::nullopt;
    }
    case FieldType::kDate: {
      // A date-time put in a date field keeps only its date; an empty date becomes null.
      std::optional<base::Date> d = ValueToDate(v);
      if (!d) return std::nullopt;
      if (d->empty()) return Value{};
      return Value{*d};
    }
    case FieldType::kDateTime: {
      std::optional<base::DateTime> t = ValueToDateTime(v);
      if (!t) return std::nullopt;
      if (t->empty()) return Value{};
      return Value{*t};
    }
  }
  // Reached only for a field type outside the cases above.
  return std::nullopt;
}

std::string ValueToText(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return FormatNumber(d); }
    std::string operator()(const std::string& s) const { return s; }
    // Logicals read as "True" and "False", which ParseLogical accepts back.
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const base::Date& d) const { return d.ToText(); }
    std::string operator()(const base::DateTime& t) const { return t.ToText(); }
  };
  return std::visit(Visitor{}, v);
}

std::optional<std::int64_t> ValueToInteger(const Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) return *i;
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const double* d = std::get_if<double>(&v)) {
    // The 9.2e18 bound stays just under the int64 maximum of about 9.22e18, so the cast cannot
    // overflow.
    if (!std::isfinite(*d) || std::fabs(*d) > 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(std::nearbyint(*d));
  }
  if (const std::string* s = std::get_if<std::string>(&v)) {
    if (Trim(*s).empty()) return 0;
    if (std::optional<std::int64_t> n = ParseInteger(*s)) return n;
    // Text with a fraction is rounded, so "12.7" reads as 13; ToIntegerValue refuses the same
    // text.
    if (std::optional<double> d = ParseNumber(*s)) return ValueToInteger(Value{*d});
  }
  return std::nullopt;
}

std::optional<double> ValueToFloat(const Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return 0.0;
  if (const double* d = std::get_if<double>(&v)) return *d;
  if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
  if (const std::string* s = std::get_if<std::string>(&v)) {
    if (Trim(*s).empty()) return 0.0;
    return ParseNumber(*s);
  }
  // Dates read as the practice program's serial day numbers.
  if (const base::Date* d = std::get_if<base::Date>(&v)) return static_cast<double>(d->SerialDay());
  if (const base::DateTime* t = std::get_if<base::DateTime>(&v)) {
    if (t->empty()) return 0.0;
    // The time is added as a fraction of a day: 18:00 adds 64,800,000 / 86,400,000 = 0.75.
    return t->date.SerialDay() +
           (t->hour * 3600000.0 + t->minute * 60000.0 + t->second * 1000.0 + t->millisecond) /
               86400000.0;
  }
  return std::nullopt;
}

std::optional<bool> ValueToBoolean(const Value& v) {
  // Only null, bool, integer and text are read; a double, a date or a date-time gives nullopt.
  if (std::holds_alternative<std::monostate>(v)) return false;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  if (const std::string* s = std::get_if<std::string>(&v)) {
    if (Trim(*s).empty()) return false;
    return ParseLogical(*s);
  }
  return std::nullopt;
}

std::optional<base::Date> ValueToDate(const Value& v) {
  // Null reads as the empty Date. A date-time gives its date part, text goes through Date::Parse,
  // and numbers are refused.
  if (std::holds_alternative<std::monostate>(v)) return base::Date{};
  if (const base::Date* d = std::get_if<base::Date>(&v)) return *d;
  if (const base::DateTime* t = std::get_if<base::DateTime>(&v)) return t->date;
  if (const std::string* s = std::get_if<std::string>(&v)) return base::Date::Parse(*s);
  return std::nullopt;
}

std::optional<base::DateTime> ValueToDateTime(const Value& v) {
  if (std::holds_alternative<std::monostate>(v)) return base::DateTime{};
  if (const base::DateTime* t = std::get_if<base::DateTime>(&v)) return *t;
  if (const base::Date* d = std::get_if<base::Date>(&v)) {
    // A date becomes a date-time whose time members keep their defaults.
    base::DateTime t;
    t.date = *d;
    return t;
  }
  if (const std::string* s = std::get_if<std::string>(&v)) return base::DateTime::Parse(*s);
  return std::nullopt;
}

}  // namespace emc::db
