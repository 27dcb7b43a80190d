// The X12 reader on the layouts and separators receivers send: each case is
// an input file and the exact normalised file (or none).

#include "reports/x12_reader.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

using testing::IsaFields;
using testing::IsaSegment;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::WriteWholeFile;

const std::string kIsa = IsaSegment();
const std::string kPipeIsa = IsaSegment({.element = '|', .component = '^'});

// The lines of a normalised file, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct Case {
  const char* name;
  std::string input;
  std::optional<std::string> output;  // nothing: not X12, no file written
  bool join_lines = false;
};

std::vector<Case> Cases() {
  const std::string body_one_line = "GS*FA*S*R~ST*997*0001~AK1*HC*1231~SE*3*0001~GE*1*1~IEA*1*000000123~";
  const std::string normalised =
      Lines({kIsa + "~", "GS*FA*S*R~", "ST*997*0001~", "AK1*HC*1231~", "SE*3*0001~", "GE*1*1~",
             "IEA*1*000000123~"});
  return {
      {"OneLineIsCutIntoSegments", kIsa + "~" + body_one_line, normalised},
      {"OneLineEndedByLineBreak", kIsa + "~" + body_one_line + "\r\n", normalised},
      {"OneLineFollowedByBlankLines", kIsa + "~" + body_one_line + "\n \r\n\t\n", normalised},
      {"SegmentPerLineWithoutTerminators",
       kIsa + "\r\nGS*FA*S*R\r\nST*997*0001\r\nSE*2*0001\r\n",
       Lines({kIsa + "~", "GS*FA*S*R~", "ST*997*0001~", "SE*2*0001~"})},
      {"SegmentPerLineWithTerminatorsCrLf", kIsa + "~\r\nGS*FA*S*R~\r\nST*997*0001~\r\n",
       Lines({kIsa + "~", "GS*FA*S*R~", "ST*997*0001~"})},
      {"SegmentPerLineWithTerminatorsLf", kIsa + "~\nGS*FA*S*R~\nST*997*0001~\n",
       Lines({kIsa + "~", "GS*FA*S*R~", "ST*997*0001~"})},
      {"SegmentPerLineWithTerminatorsCr", kIsa + "~\rGS*FA*S*R~\rST*997*0001~",
       Lines({kIsa + "~", "GS*FA*S*R~", "ST*997*0001~"})},
      {"PipeCaretBackslashOnOneLine",
       kPipeIsa + "\\GS|FA|S|R\\SVC|HC^99213|40\\IEA|1|000000123\\",
       Lines({kIsa + "~", "GS*FA*S*R~", "SVC*HC:99213*40~",
              "IEA*1*000000123~"})},
      {"PipeSegmentPerLineGetsTildes", kPipeIsa + "\nGS|FA|S|R\n",
       Lines({kIsa + "~", "GS*FA*S*R~"})},
      {"StarWithGreaterThanComponent",
       IsaSegment({.component = '>'}) + "~SVC*HC>99213*40~",
       Lines({kIsa + "~", "SVC*HC:99213*40~"})},
      // The component separator is replaced first when the element
      // separator is ":"; then every ":" (the new ones too) becomes "*".
      {"ColonElementStarComponent",
       IsaSegment({.element = ':', .component = '*'}) + "~SVC:HC*99213:40~",
       Lines({IsaSegment({.element = '*', .component = '*'}) + "~", "SVC*HC*99213*40~"})},
      // Otherwise the element separator goes first, and a component
      // separator "*" then takes the new "*" with it.
      {"CaretElementStarComponent",
       IsaSegment({.element = '^', .component = '*'}) + "~SVC^HC*99213^40~",
       Lines({IsaSegment({.element = ':', .component = ':'}) + "~", "SVC:HC:99213:40~"})},
      {"ElementSeparatorInsideDataIsReplacedToo",
       kPipeIsa + "~NM1|IL|1|O^BRIEN|JO|ANN~",
       Lines({kIsa + "~", "NM1*IL*1*O:BRIEN*JO*ANN~"})},
      {"WrappedLinesAreNotRejoined",
       kIsa + "~GS*FA*S*R~ST*99\r\n7*0001~SE*2*0001~\r\n",
       Lines({kIsa + "~GS*FA*S*R~ST*99", "7*0001~SE*2*0001~"})},
      {"TwoTerminatorsInARowMakeNoEmptySegment", kIsa + "~GS*FA~~ST*997~",
       Lines({kIsa + "~", "GS*FA~", "~ST*997~"})},
      {"TextAfterTheLastTerminatorIsTheLastSegment", kIsa + "~GS*FA~IEA*1*000000123",
       Lines({kIsa + "~", "GS*FA~", "IEA*1*000000123~"})},
      {"BlankRemainderIsDropped", kIsa + "~GS*FA~  ", Lines({kIsa + "~", "GS*FA~"})},
      {"ByteOrderMarkAndBlankLinesBefore", "\xEF\xBB\xBF\r\n\r\n  " + kIsa + "~\r\nGS*FA~\r\n",
       Lines({kIsa + "~", "GS*FA~"})},
      {"SegmentsIndentedByLoopDepth",
       kIsa + "~\n  GS*FA*S*R~\n    ST*835*1~\n\t\tCLP*A*1~\n",
       Lines({kIsa + "~", "GS*FA*S*R~", "ST*835*1~", "CLP*A*1~"})},
      {"BlanksAfterTerminatorsOfOneLine", kIsa + "~ GS*FA~   ST*997~",
       Lines({kIsa + "~", "GS*FA~", "ST*997~"})},
      {"LowerCaseIsa", "isa" + kIsa.substr(3) + "~GS*FA~", Lines({"isa" + kIsa.substr(3) + "~", "GS*FA~"})},
      {"JoinLines", kIsa + "\r\nGS*FA\r\nST*997\r\n", kIsa + "~GS*FA~ST*997~\r\n", true},
      {"JoinOneLine", kIsa + "~GS*FA~ST*997~", kIsa + "~GS*FA~ST*997~\r\n", true},
      {"IsbIsNotX12", "ISB" + kIsa.substr(3) + "~GS*FA~", std::nullopt},
      {"LetterAsElementSeparator", IsaSegment({.element = 'X'}) + "~GSXFA~", std::nullopt},
      {"ComponentSeparatorOutsideTheSet", IsaSegment({.component = '!'}) + "~GS*FA~", std::nullopt},
      {"FirstLineShorterThan105", kIsa.substr(0, 104) + "\nGS*FA~\n", std::nullopt},
      {"OneLineOf105", kIsa, std::nullopt},
      {"OneLineOf105WithBreak", kIsa + "\r\n", std::nullopt},
      {"Empty", "", std::nullopt},
      {"BlankOnly", "\xEF\xBB\xBF \r\n\r\n", std::nullopt},
      {"Text", "This is not an interchange.\r\n", std::nullopt},
  };
}

class X12ReaderCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(X12ReaderCaseTest, NormalisesAsExpected) {
  const Case& c = GetParam();
  ScratchFolder folder;
  const auto input = folder.path() / "in.rpt";
  const auto output = folder.path() / "out.eob";
  WriteWholeFile(input, c.input);
  TX12Obj reader(input, c.join_lines, output);
  const bool written = reader.Normalize();
  ASSERT_EQ(written, c.output.has_value());
  if (c.output) {
    EXPECT_EQ(ReadWholeFile(output), *c.output);
  } else {
    EXPECT_FALSE(std::filesystem::exists(output));
  }
  // Nothing but the input and the output is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++files;
  }
  EXPECT_EQ(files, c.output ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, X12ReaderCaseTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

struct DetectCase {
  const char* name;
  std::string first_line;
  std::optional<X12Separators> expected;
};

class DetectSeparatorsTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectSeparatorsTest, Detects) {
  const DetectCase& c = GetParam();
  const std::optional<X12Separators> found = DetectSeparators(c.first_line);
  ASSERT_EQ(found.has_value(), c.expected.has_value());
  if (!found) return;
  EXPECT_EQ(found->element, c.expected->element);
  EXPECT_EQ(found->component, c.expected->component);
  EXPECT_EQ(found->terminator, c.expected->terminator);
  EXPECT_EQ(found->standard, c.expected->standard);
}

INSTANTIATE_TEST_SUITE_P(
    FirstLines, DetectSeparatorsTest,
    ::testing::ValuesIn(std::vector<DetectCase>{
        {"TerminatorIs106th", kIsa + "~GS", X12Separators{'*', ':', '~', false}},
        {"OtherTerminator", kIsa + "\x85", X12Separators{'*', ':', '\x85', false}},
        {"BareStandardIsa", kIsa, X12Separators{'*', ':', '~', true}},
        // The last of "^_|\<>#@" that is neither separator.
        {"BarePipeCaret", kPipeIsa, X12Separators{'|', '^', '@', false}},
        {"BareAtHash", IsaSegment({.element = '@', .component = '#'}),
         X12Separators{'@', '#', '>', false}},
        {"BareStarGreater", IsaSegment({.component = '>'}), X12Separators{'*', '>', '@', false}},
        {"TooShort", kIsa.substr(0, 104), std::nullopt},
        {"NotIsa", "GS*FA~", std::nullopt},
        {"Nothing", "", std::nullopt},
        {"IsaAlone", "ISA", std::nullopt},
    }),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return info.param.name; });

TEST(X12ReaderTest, MissingInputThrowsAndWritesNothing) {
  ScratchFolder folder;
  TX12Obj reader(folder.path() / "missing.rpt", false, folder.path() / "out.eob");
  EXPECT_THROW(reader.Normalize(), std::system_error);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.eob"));
}

TEST(X12ReaderTest, UnwritableOutputThrows) {
  ScratchFolder folder;
  WriteWholeFile(folder.path() / "in.rpt", kIsa + "~GS*FA~");
  TX12Obj reader(folder.path() / "in.rpt", false, folder.path() / "no-folder" / "out.eob");
  EXPECT_THROW(reader.Normalize(), std::system_error);
}

TEST(X12ReaderTest, OutputMayBeTheInput) {
  ScratchFolder folder;
  const auto file = folder.path() / "in.rpt";
  WriteWholeFile(file, kIsa + "~GS*FA~ST*997~");
  TX12Obj reader(file, false, file);
  ASSERT_TRUE(reader.Normalize());
  EXPECT_EQ(ReadWholeFile(file), Lines({kIsa + "~", "GS*FA~", "ST*997~"}));
}

TEST(X12ReaderTest, ReportsTheSeparatorsItUsed) {
  ScratchFolder folder;
  WriteWholeFile(folder.path() / "in.rpt", kPipeIsa + "\\GS|FA\\");
  TX12Obj reader(folder.path() / "in.rpt", false, folder.path() / "out.eob");
  ASSERT_TRUE(reader.Normalize());
  EXPECT_EQ(reader.separators().element, '|');
  EXPECT_EQ(reader.separators().component, '^');
  EXPECT_EQ(reader.separators().terminator, '\\');
}

// Segments that straddle the reader's chunks, a line break split between
// CR and LF included, come out whole.
TEST(X12ReaderTest, LongFilesCrossChunksWithoutLosingASegment) {
  ScratchFolder folder;
  std::string one_line = kIsa + "~";
  std::string per_line = kIsa + "~\r\n";
  std::vector<std::string> expected{kIsa + "~"};
  for (int n = 0; n < 120000; ++n) {
    const std::string segment = "CLP*CLAIM" + std::to_string(n) + "*1*100*80**MC*" +
                                std::string(n % 7, 'X');
    one_line += segment + "~";
    per_line += std::string(n % 5, ' ') + segment + "~\r\n";
    expected.push_back(segment + "~");
  }
  ASSERT_GT(one_line.size(), 3u << 20);
  const std::string want = Lines(expected);
  for (const std::string* input : {&one_line, &per_line}) {
    WriteWholeFile(folder.path() / "in.rpt", *input);
    TX12Obj reader(folder.path() / "in.rpt", false, folder.path() / "out.eob");
    ASSERT_TRUE(reader.Normalize());
    EXPECT_TRUE(ReadWholeFile(folder.path() / "out.eob") == want);
  }
}

// The public samples: a BOM, one segment per line, indented by loop depth.
// Every segment survives, unindented and ended by "~".
class X12SampleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(X12SampleTest, EverySegmentSurvives) {
  const std::filesystem::path sample = testing::SampleX12File(GetParam());
  if (sample.empty()) GTEST_SKIP() << "sample " << GetParam() << " not on this machine";
  ScratchFolder folder;
  const auto copy = folder.path() / "ANSI1.RPT";
  std::filesystem::copy_file(sample, copy);
  TX12Obj reader(copy, false, folder.path() / "ANSI1.EOB");
  ASSERT_TRUE(reader.Normalize());

  std::vector<std::string> expected;
  {
    std::istringstream lines(ReadWholeFile(sample));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (expected.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      line.erase(0, line.find_first_not_of(" \t"));
      if (!line.empty()) expected.push_back(line);
    }
  }
  EXPECT_EQ(ReadWholeFile(folder.path() / "ANSI1.EOB"), Lines(expected));
  EXPECT_TRUE(expected.front().starts_with("ISA*"));
  EXPECT_TRUE(expected.back().starts_with("IEA*"));
}

INSTANTIATE_TEST_SUITE_P(PublicSamples, X12SampleTest,
                         ::testing::Values("835_4010_bom_example.x12", "835_4010_deidentified.x12"));

}  // namespace
}  // namespace emc::reports
