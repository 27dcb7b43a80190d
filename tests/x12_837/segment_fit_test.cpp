// Every segment the writer puts into the claim file keeps to the X12 basic
// character set and the 4010 element sizes: non-ASCII letters become their
// plain letters, text values lose trailing blanks and are cut to their
// maximum, and a value that nothing of survives is reported.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "x12_837/ascii_transliteration.h"
#include "x12_837/segment_fit.h"
#include "x12_837/value_format.h"

namespace emc::x12 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One input text and the ASCII text it must become.
struct TransliterationCase {
  const char* text;
  const char* ascii;
};

// The table covers accented UTF-8 letters, letters that become two (ß, Æ, Œ), typographic quotes
// and dashes, and a combining accent that is dropped. It also covers Han characters with no Latin
// form, which are dropped, and single Windows-1252 bytes that are not valid UTF-8.
TEST(AsciiTransliterationTest, OneRuleForEveryCharacter) {
  const TransliterationCase cases[] = {
      {"MUÑOZ", "MUNOZ"},
      {"José", "Jose"},
      {"ÉLODIE", "ELODIE"},
      {"Straße", "Strasse"},
      {"Æsir Œuvre", "AEsir OEuvre"},
      {"Łódź", "Lodz"},
      {"Søren Ørsted", "Soren Orsted"},
      {"O’Brien – “Jr”", "O'Brien - \"Jr\""},
      {"e\xcc\x81", "e"},                  // "e" and a combining acute accent
      {"李小龙 Lee", " Lee"},              // no Latin form: dropped
      {"MU\xd1OZ", "MUNOZ"},               // a Windows-1252 byte, not UTF-8
      {"caf\xe9 \x93quoted\x94", "cafe \"quoted\""},
      {"plain ASCII *:~", "plain ASCII *:~"},
  };
  for (const TransliterationCase& c : cases) {
    // Streaming the input names the failing case in the message.
    EXPECT_EQ(TransliteratedToAscii(c.text), c.ascii) << c.text;
  }
  EXPECT_TRUE(IsAscii("ABC 123"));
  EXPECT_FALSE(IsAscii("ÀBC"));
}

TEST(AsciiTransliterationTest, CleaningFunctionsTransliterateBeforeTheyDrop) {
  EXPECT_EQ(CleanAlphaNumeric("Clínica San José"), "CLINICA SAN JOSE");
  EXPECT_EQ(CleanReserved("Señora García: 50%"), "SENORA GARCIA 50");
  EXPECT_EQ(UpperCase("straße"), "STRASSE");
}

// name becomes the test's name through the lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct FitCase {
  const char* name;
  std::string text;
  std::string fitted;
};

class SegmentFitTest : public ::testing::TestWithParam<FitCase> {};

// None of these cases may empty an element, so emptied_elements must stay empty.
TEST_P(SegmentFitTest, FitsTheSegment) {
  FittedSegment out;
  FitSegment(GetParam().text, out);
  EXPECT_EQ(out.text, GetParam().fitted);
  EXPECT_THAT(out.emptied_elements, IsEmpty());
}

// The limits seen here are 35 for NM103, 55 for N301, 30 for N401 and 80 for the SV1 description
// component. A cut that ends on a blank also loses that blank: 54 D's plus two blanks cut to 55
// become 54 D's. Code elements such as N402 "INDIANA" and the padded ISA fields keep their full
// length.
INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentFitTest,
    ::testing::Values(
        FitCase{"AccentedNames", "NM1*QC*1*MUÑOZ*JOSÉ", "NM1*QC*1*MUNOZ*JOSE"},
        FitCase{"NameCutToNm103", "NM1*QC*1*" + std::string(100, 'A') + "*ANN",
                "NM1*QC*1*" + std::string(35, 'A') + "*ANN"},
        FitCase{"AddressCutToN301", "N3*" + std::string(60, 'B'), "N3*" + std::string(55, 'B')},
        FitCase{"CityCutToN401", "N4*" + std::string(40, 'C') + "*IN*46204",
                "N4*" + std::string(30, 'C') + "*IN*46204"},
        FitCase{"CutEndsWithoutBlank", "N3*" + std::string(54, 'D') + "  EAST",
                "N3*" + std::string(54, 'D')},
        FitCase{"TrailingBlankOfACleanedLineBreak", "SBR*S*18*GRP1*BLUE ACCESS PPO *****CI",
                "SBR*S*18*GRP1*BLUE ACCESS PPO*****CI"},
        FitCase{"ComponentsOfTextCut",
                "SV1*HC:99213:25:::: " + std::string(90, 'E') + "*100*UN*1***1",
                "SV1*HC:99213:25:::: " + std::string(79, 'E') + "*100*UN*1***1"},
        FitCase{"EmptiedLastElementsGo", "NTE*ADD*   ", "NTE*ADD"},
        FitCase{"ControlCharactersBecomeBlanks", "NTE*ADD*LINE ONE\tTWO~", "NTE*ADD*LINE ONE TWO"},
        FitCase{"CodesAreNeverCut", "N4*CARMEL*INDIANA*46032", "N4*CARMEL*INDIANA*46032"},
        FitCase{"InterchangeHeaderKeepsItsWidths",
                "ISA*00*          *00*          *ZZ*SENDER1        *ZZ*RECEIVER1      *240305",
                "ISA*00*          *00*          *ZZ*SENDER1        *ZZ*RECEIVER1      *240305"},
        FitCase{"ClaimContinuationPieceAsItIs", "*11::1*Y*A*Y*Y*C", "*11::1*Y*A*Y*Y*C"}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The Han character has no Latin form, so element 4 (counting NM1 as position 0) ends up empty and
// is reported. Ñ still becomes N.
TEST(SegmentFitEmptiedTest, ReportsAValueThatNothingOfSurvives) {
  FittedSegment out;
  FitSegment("NM1*QC*1*DOE*李*Ñ", out);
  EXPECT_EQ(out.text, "NM1*QC*1*DOE**N");
  EXPECT_THAT(out.emptied_elements, ElementsAre(4u));
}

}  // namespace
}  // namespace emc::x12
