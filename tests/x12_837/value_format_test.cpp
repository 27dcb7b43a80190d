#include "x12_837/value_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace emc::x12 {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

// --- Segment assembly -------------------------------------------------------

TEST(SegmentAssembly, EmptyMiddleElementLeavesTwoSeparators) {
  std::string s = BeginSegment("NM1");
  EXPECT_EQ(s, "NM1*");
  AddElement(s, "85");
  AddElement(s, "");
  AddLastElement(s, "SMITH");
  EXPECT_EQ(s, "NM1*85**SMITH");
}

TEST(SegmentAssembly, EmptyTrailingElementsVanishWhenStripped) {
  std::string s = BeginSegment("REF");
  AddElement(s, "EI");
  AddElement(s, "123");
  AddElement(s, "");
  AddElement(s, "");
  EXPECT_EQ(s, "REF*EI*123***");
  EXPECT_EQ(StripTrailingDelimiters(s), "REF*EI*123");
}

TEST(SegmentAssembly, LastElementKeepsEmptyElementsBeforeIt) {
  std::string s = BeginSegment("CLM");
  AddElement(s, "");
  AddElement(s, "");
  AddLastElement(s, "X");
  EXPECT_EQ(s, "CLM***X");
}

TEST(StripTrailingDelimiters, Cases) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {"*", ""},
      {"SV1*HC:99213*12.5", "SV1*HC:99213*12.5"},
      {"SV1*HC:99213::*", "SV1*HC:99213"},
      {"HI*BK:4019*:*", "HI*BK:4019"},  // star, colon, star in one go
      {"PAT*****D8*20240101**", "PAT*****D8*20240101"},
      {"REF*X*0", "REF*X*0"},          // zeros stay here
  };
  for (const auto& c : cases) EXPECT_EQ(StripTrailingDelimiters(c.input), c.expected) << c.input;
}

TEST(StripTrailingDelimitersAndZeros, DropsWholeZeroElementsOnly) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {"CAS*PR*1*12.5*0", "CAS*PR*1*12.5"},
      {"CAS*PR*1*12.5*0*", "CAS*PR*1*12.5"},
      {"CAS*PR*1*12.5*0*0**", "CAS*PR*1*12.5"},
      {"SVD*X*0*HC:99213:0**0", "SVD*X*0*HC:99213"},
      {"CAS*CO*42*10", "CAS*CO*42*10"},    // a zero digit of a number stays
      {"CAS*CO*42*100*", "CAS*CO*42*100"},
      {"CAS*CO*42*0.0", "CAS*CO*42*0.0"},
      {"0", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripTrailingDelimitersAndZeros(c.input), c.expected) << c.input;
  }
}

TEST(ElementAt, CountsFromTheSegmentId) {
  const std::string text = "NM1*85*2**X";
  EXPECT_EQ(ElementAt(text, 0), "NM1");
  EXPECT_EQ(ElementAt(text, 1), "85");
  EXPECT_EQ(ElementAt(text, 3), "");
  EXPECT_EQ(ElementAt(text, 4), "X");
  EXPECT_EQ(ElementAt(text, 5), "");
  EXPECT_EQ(ElementAt(text, 99), "");
  EXPECT_EQ(ElementAt(text, -1), "");
  EXPECT_EQ(ElementAt("", 0), "");
  EXPECT_EQ(ElementAt("", 2), "");
  EXPECT_EQ(ElementAt("A*", 1), "");
}

// --- Cleaning ---------------------------------------------------------------

TEST(CleanAlphaNumeric, Cases) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {"123-45 A.b.c", "12345 ABC"},
      {"  lead and trail  ", "  LEAD AND TRAIL  "},
      {"a*b:c~d\r\ne", "ABCDE"},
      {"%~*:@[]_{}\\|<>#$", ""},
      {"Jos\xC3\xA9", "JOS"},  // the bytes of a non-ASCII letter go
      {"tab\there", "TABHERE"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanAlphaNumeric(c.input), c.expected) << c.input;
}

TEST(CleanReserved, Cases) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {"%~*:@[]_{}\\|<>#$", ""},
      {"Pt. seen 3/4, re-check - ok!", "PT. SEEN 3/4, RE-CHECK - OK!"},
      {"a*b:c~d", "ABCD"},
      {"x&y'z\"", "X&Y'Z\""},
      {"Jos\xC3\xA9", "JOS\xC3\xA9"},  // non-ASCII bytes stay as they are
  };
  for (const auto& c : cases) EXPECT_EQ(CleanReserved(c.input), c.expected) << c.input;
}

TEST(RemoveBlanks, Cases) {
  EXPECT_EQ(RemoveBlanks(""), "");
  EXPECT_EQ(RemoveBlanks("   "), "");
  EXPECT_EQ(RemoveBlanks(" 12 34 a "), "1234a");
}

TEST(UpperCase, AsciiOnly) {
  EXPECT_EQ(UpperCase("abc-XyZ 1"), "ABC-XYZ 1");
  EXPECT_EQ(UpperCase("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(UpperCase(""), "");
}

// --- Padding and numbers ----------------------------------------------------

TEST(ZeroPad, Cases) {
  struct Case {
    std::int64_t n;
    int width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {7, 9, "000000007"},   {712, 9, "000000712"}, {0, 3, "000"},
      {1234, 2, "1234"},     {5, 0, "5"},           {-7, 4, "-0007"},
      {999, 9, "000000999"}, {0, 0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZeroPad(c.n, c.width), c.expected) << c.n;
}

TEST(Padding, Cases) {
  EXPECT_EQ(PadRight("", 1), " ");
  EXPECT_EQ(PadRight("ab", 5), "AB   ");
  EXPECT_EQ(PadRight("abcdef", 3), "ABCDEF");  // never cut
  EXPECT_EQ(PadRight("", 15), std::string(15, ' '));
  EXPECT_EQ(PadRight("x", 0), "X");
  EXPECT_EQ(PadLeft("abc", 2), "ABC");
  EXPECT_EQ(PadLeft("ab", 5), "   AB");
  EXPECT_EQ(PadLeft("", 2), "  ");
  EXPECT_EQ(PadLeft("x", -1), "X");
}

TEST(ZeroFillLeft, Cases) {
  struct Case {
    std::string s;
    int width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"12", 5, "00012"},     {"a b", 5, "00A0B"},      {"1234567", 3, "123"},
      {"", 3, "000"},         {"ab cd ef", 4, "AB0C"},  {"x", 0, ""},
      {"abc", 3, "ABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZeroFillLeft(c.s, c.width), c.expected) << c.s;
}

TEST(IsEmptyOrZero, Cases) {
  EXPECT_TRUE(IsEmptyOrZero(""));
  EXPECT_TRUE(IsEmptyOrZero("0"));
  EXPECT_FALSE(IsEmptyOrZero("00"));
  EXPECT_FALSE(IsEmptyOrZero("0.0"));
  EXPECT_FALSE(IsEmptyOrZero(" "));
  EXPECT_FALSE(IsEmptyOrZero("10"));
}

TEST(AmountText, Cases) {
  struct Case {
    double x;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, "0"},
      {-0.0, "0"},
      {100, "100"},
      {12.5, "12.5"},
      {125.5, "125.5"},
      {0.07, "0.07"},
      {-3.456, "-3.456"},
      {1234567.89, "1234567.89"},
      {0.1 + 0.2, "0.3"},
      {0.1 + 0.2 - 0.3, "0"},                 // rounding noise of a sum
      {99999.99 * 3, "299999.97"},
      {123456789012345.0, "123456789012345"},
      {1e20, "100000000000000000000"},        // never in exponent form
      {1.5e-6, "0.0000015"},
      {-250, "-250"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountText(c.x), c.expected) << c.x;
}

TEST(TextPart, NeverReadsBeyondTheText) {
  EXPECT_EQ(TextPart("ABCDEFGH", 0, 5), "ABCDE");
  EXPECT_EQ(TextPart("ABC", 0, 5), "ABC");
  EXPECT_EQ(TextPart("ABC", 2, 5), "C");
  EXPECT_EQ(TextPart("ABC", 3, 1), "");
  EXPECT_EQ(TextPart("", 7, 2), "");
}

// --- Dates and times --------------------------------------------------------

TEST(DateFormats, WritableDates) {
  EXPECT_EQ(DateCCYYMMDD(base::Date{2024, 3, 7}), "20240307");
  EXPECT_EQ(DateYYMMDD(base::Date{2024, 3, 7}), "240307");
  EXPECT_EQ(DateYYMMDD(base::Date{2000, 12, 31}), "001231");
  EXPECT_EQ(DateCCYYMMDD(base::Date{987, 1, 2}), "09870102");
}

TEST(DateFormats, EmptyOrInvalidDatesGiveZeros) {
  EXPECT_EQ(DateCCYYMMDD(base::Date{}), "00000000");
  EXPECT_EQ(DateYYMMDD(base::Date{}), "000000");
  EXPECT_EQ(DateCCYYMMDD(base::Date{2023, 2, 29}), "00000000");
  EXPECT_EQ(DateYYMMDD(base::Date{2024, 13, 1}), "000000");
  EXPECT_EQ(DateCCYYMMDD(base::Date{2024, 4, 0}), "00000000");
}

TEST(TextToDate, MonthDayYearWithTwoDigitYearWindow) {
  struct Case {
    std::string text;
    int current_year;
    std::string expected;  // DateCCYYMMDD of the text
  };
  const std::vector<Case> cases = {
      {"03/07/2024", 2024, "20240307"},
      {"3/7/2024", 2024, "20240307"},
      {" 3/7/2024 ", 2024, "20240307"},
      {"03/07/24", 2024, "20240307"},
      {"01/01/73", 2024, "20730101"},  // 49 years ahead
      {"01/01/74", 2024, "19740101"},  // 50 years back
      {"12/31/99", 2024, "19991231"},
      {"1/1/00", 2024, "20000101"},
      {"02/29/2024", 2030, "20240229"},
      {"02/29/2023", 2024, "00000000"},
      {"13/01/2024", 2024, "00000000"},
      {"GRADUAL", 2024, "00000000"},
      {"", 2024, "00000000"},
      {"2024-03-07", 2024, "00000000"},
      {"3/7", 2024, "00000000"},
      {"3/7/2024x", 2024, "00000000"},
      {"3//2024", 2024, "00000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateCCYYMMDD(c.text, c.current_year), c.expected) << c.text;
    EXPECT_EQ(TextToDate(c.text, c.current_year).has_value(), c.expected != "00000000") << c.text;
  }
}

TEST(TimeFormats, Cases) {
  base::DateTime t;
  t.date = base::Date{2024, 3, 7};
  t.hour = 9;
  t.minute = 5;
  t.second = 3;
  EXPECT_EQ(TimeHHMMSS(t), "090503");
  EXPECT_EQ(TimeHHMM(t), "0905");
  t.hour = 23;
  t.minute = 59;
  t.second = 59;
  EXPECT_EQ(TimeHHMMSS(t), "235959");
  EXPECT_EQ(TimeHHMMSS(base::DateTime{}), "000000");
  EXPECT_EQ(TimeHHMM(base::DateTime{}), "0000");
  t.hour = 24;
  EXPECT_EQ(TimeHHMMSS(t), "000000");
  EXPECT_EQ(TimeHHMM(t), "0000");
}

TEST(IsUsableDate, TextFields) {
  const int year = 2024;
  EXPECT_TRUE(IsUsableDate("03/07/2024", year));
  EXPECT_TRUE(IsUsableDate("3/7/24", year));
  EXPECT_FALSE(IsUsableDate("", year));
  EXPECT_FALSE(IsUsableDate("GRADUAL", year));
  EXPECT_FALSE(IsUsableDate("gradual", year));
  EXPECT_FALSE(IsUsableDate("Gradual", year));
  EXPECT_FALSE(IsUsableDate("N/A", year));
  EXPECT_FALSE(IsUsableDate("n/a", year));
  EXPECT_FALSE(IsUsableDate("02/30/2024", year));
  EXPECT_FALSE(IsUsableDate("unknown", year));
}

TEST(IsUsableDate, DateFields) {
  EXPECT_TRUE(IsUsableDate(base::Date{2024, 3, 7}));
  EXPECT_FALSE(IsUsableDate(base::Date{}));
  EXPECT_FALSE(IsUsableDate(base::Date{2024, 2, 30}));
}

}  // namespace
}  // namespace emc::x12
