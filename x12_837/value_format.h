// Segment assembly and the value functions of the 837 claim file.
//
// Every loop writer builds its segments with these functions and chooses for
// each element which cleaning or formatting function its value passes
// through. Values are NOT cleaned by default: a value written without a
// function keeps its characters as stored (the conversion of the working file
// upper-cases everything later).
//
// All functions here are pure: no files, no database, no clock. Texts are
// byte strings; letter tests and upper-casing look at ASCII only, so the
// bytes of a UTF-8 character are never split or changed by upper-casing.
// No function here ever reads outside its text: a position beyond the end of
// a text gives the empty value.
//
// Separators of the whole file: "*" between elements, ":" between the
// components of a composite element. The segment terminator "~" is placed by
// the conversion of the working file, never by these functions.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"

namespace emc::x12 {

inline constexpr char kElementSeparator = '*';
inline constexpr char kComponentSeparator = ':';

// ---------------------------------------------------------------------------
// Segment assembly
//
//   std::string s = BeginSegment("NM1");   // "NM1*"
//   AddElement(s, "85");                   // "NM1*85*"
//   AddElement(s, "");                     // "NM1*85**"
//   AddLastElement(s, name);               // "NM1*85**SMITH"
//
// A segment whose trailing elements may be empty is assembled with
// AddElement throughout and passed through StripTrailingDelimiters.

// The segment ID followed by "*".
std::string BeginSegment(std::string_view segment_id);

// Appends the value and then "*". An empty value therefore leaves two
// adjacent separators.
void AddElement(std::string& segment, std::string_view value);

// Appends the value without a following "*". Empty elements before it stay.
void AddLastElement(std::string& segment, std::string_view value);

// The text without its trailing run of "*" and ":" (mixed runs go in one
// call: "REF*EI*:*" becomes "REF*EI").
std::string StripTrailingDelimiters(std::string_view text);

// Like StripTrailingDelimiters, and also drops trailing elements or
// components whose whole value is "0" ("CAS*PR*1*12.5*0" becomes
// "CAS*PR*1*12.5"). A zero digit that belongs to a longer value is kept:
// "CAS*CO*42*10" stays as it is. For the line adjudication segments.
std::string StripTrailingDelimitersAndZeros(std::string_view text);

// The n-th "*"-separated field of text, the first being field 0 (so n = 1
// is the first element of a segment text); empty when there is no such field.
std::string ElementAt(std::string_view text, int n);

// ---------------------------------------------------------------------------
// Cleaning

// Only ASCII letters, digits and blanks, upper-cased. Blanks stay, leading
// and trailing ones too. Every other byte (punctuation, separators, control
// characters, and the bytes of non-ASCII characters) is dropped.
std::string CleanAlphaNumeric(std::string_view s);

// The characters reserved by the receiver ("%~*:@[]_{}\|<>#$") removed,
// everything else kept, then upper-cased. Used for free-text notes.
std::string CleanReserved(std::string_view s);

// s with its ASCII letters upper-cased; every other byte as it is.
std::string UpperCase(std::string_view s);

// s without any blank.
std::string RemoveBlanks(std::string_view s);

// ---------------------------------------------------------------------------
// Padding and numbers

// n in decimal with leading zeros up to width digits; a longer number keeps
// all its digits. A negative number keeps its "-" in front of the zeros.
std::string ZeroPad(std::int64_t n, int width);

// s upper-cased and right-justified: blanks added on the left up to width.
// Never cut.
std::string PadLeft(std::string_view s, int width);

// s upper-cased and left-justified: blanks added on the right up to width.
// Never cut. PadRight("", 1) is one blank.
std::string PadRight(std::string_view s, int width);

// s upper-cased and right-justified to width, every blank among the first
// width characters turned into "0", and the result cut to width characters.
std::string ZeroFillLeft(std::string_view s, int width);

// True when s is empty or exactly "0".
bool IsEmptyOrZero(std::string_view s);

// The amount in general number form: at most 15 significant digits, no
// thousands separator, a point as decimal separator, no trailing zeros and
// no point for whole numbers ("125.5", "100", "0.07", "-3.456"). Never in
// exponent form. Sums of amounts carry binary rounding noise (0.1 + 0.2 -
// 0.3 is 5.55e-17, not 0); any magnitude below 1e-9 is far below every
// amount and quantity the practice tables hold, so it is written as "0".
std::string AmountText(double x);

// The count characters of s from position pos (0-based): fewer at the end
// of s, empty when pos lies beyond it.
std::string TextPart(std::string_view s, std::size_t pos, std::size_t count);

// ---------------------------------------------------------------------------
// Dates and times

// "yyyymmdd" / "yymmdd"; "00000000" / "000000" for the empty date or one that
// is not a calendar day.
std::string DateCCYYMMDD(const base::Date& d);
std::string DateYYMMDD(const base::Date& d);

// The date a text field of the practice tables holds, read in month/day/
// year order ("3/7/2024", "03/07/24"); nullopt when the text is not such a
// date. A two-digit year is given the century that puts it between 50 years
// before and 49 years after current_year.
std::optional<base::Date> TextToDate(std::string_view text, int current_year);

// DateCCYYMMDD of the date a text field holds; "00000000" when it holds none.
std::string DateCCYYMMDD(std::string_view text, int current_year);

// "hhnnss" / "hhnn" with 24-hour hours; "000000" / "0000" for a time of day
// that is out of range.
std::string TimeHHMMSS(const base::DateTime& t);
std::string TimeHHMM(const base::DateTime& t);

// Whether a date field holds a date that may be written: for a text field,
// its text is not empty, not "GRADUAL" and not "N/A" (in any case) and reads
// as a date; for a date field, the date is not empty and is a calendar day.
bool IsUsableDate(std::string_view text, int current_year);
bool IsUsableDate(const base::Date& d);

}  // namespace emc::x12
