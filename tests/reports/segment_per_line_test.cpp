#include "reports/segment_per_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/received_x12_files.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

using testing::IsaSegment;
using testing::JoinSegments;
using testing::ReadLines;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

const std::vector<std::string> kSegments = {
    "GS*HP*SENDER*RECEIVER*20101231*1200*1*X*004010X091A1", "ST*835*0001", "BPR*I*100*C",
    "CLP*CHART1*1*100*80**MC*123", "SE*4*0001", "GE*1*1", "IEA*1*000000001"};

std::vector<std::string> Expected() {
  std::vector<std::string> lines{IsaSegment()};
  lines.insert(lines.end(), kSegments.begin(), kSegments.end());
  return lines;
}

std::vector<std::string> WithIsa() {
  std::vector<std::string> segments{IsaSegment()};
  segments.insert(segments.end(), kSegments.begin(), kSegments.end());
  return segments;
}

struct Layout {
  const char* name;
  std::string text;
};

std::string Indented() {
  std::string text;
  int depth = 0;
  for (const std::string& segment : WithIsa()) text += std::string(2 * depth++ % 6, ' ') + segment + "~\n";
  return text;
}

std::string Wrapped(std::size_t width) {
  const std::string flat = JoinSegments(WithIsa(), "~", "");
  std::string text;
  for (std::size_t at = 0; at < flat.size(); at += width) text += flat.substr(at, width) + "\r\n";
  return text;
}

class SegmentPerLineTest : public ::testing::TestWithParam<Layout> {
 protected:
  testing::ScratchFolder folder_;
};

TEST_P(SegmentPerLineTest, GivesOneSegmentPerLineWithoutTerminators) {
  const auto source = folder_.path() / "ANSI1.RPT";
  const auto target = folder_.path() / "ANSI1.TMP";
  WriteWholeFile(source, GetParam().text);
  ASSERT_TRUE(SegmentPerLine(source, target));
  EXPECT_EQ(ReadLines(target), Expected());
  EXPECT_EQ(ReadWholeFile(target).substr(ReadWholeFile(target).size() - 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SegmentPerLineTest,
    ::testing::Values(
        Layout{"OneLine", JoinSegments(WithIsa(), "~", "")},
        Layout{"OneSegmentPerLineCrLf", JoinSegments(WithIsa(), "~", "\r\n")},
        Layout{"LoneCr", JoinSegments(WithIsa(), "~", "\r")},
        Layout{"LineEndsOnly", JoinSegments(WithIsa(), "", "\n")},
        Layout{"LineEndsOnlyCrLf", JoinSegments(WithIsa(), "", "\r\n")},
        Layout{"WrappedAt80", Wrapped(80)},
        Layout{"ByteOrderMarkAndBlankLines", "\xEF\xBB\xBF\r\n\r\n  " + JoinSegments(WithIsa(), "~", "\r\n")},
        Layout{"IndentedByLoopDepth", Indented()},
        Layout{"DoubledTerminators", JoinSegments(WithIsa(), "~~", "")},
        Layout{"LastSegmentWithoutTerminator", JoinSegments(WithIsa(), "~", "").substr(
                                                   0, JoinSegments(WithIsa(), "~", "").size() - 1)}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(SegmentPerLine, KeepsTheReceivedSeparatorsAndCutsAtTheIsaTerminator) {
  testing::ScratchFolder folder;
  const std::string isa = IsaSegment({'|', '^'});
  WriteWholeFile(folder.path() / "in", isa + "\\GS|HP|A^B\\ST|835|1\\");
  ASSERT_TRUE(SegmentPerLine(folder.path() / "in", folder.path() / "out"));
  EXPECT_EQ(ReadLines(folder.path() / "out"),
            (std::vector<std::string>{isa, "GS|HP|A^B", "ST|835|1"}));
}

TEST(SegmentPerLine, EachInterchangeBringsItsOwnTerminator) {
  testing::ScratchFolder folder;
  const std::string first = testing::IsaWithControl("000000001");
  const std::string second = testing::IsaWithControl("000000002");
  WriteWholeFile(folder.path() / "in", first + "~ST*997*1~IEA*1*000000001~" + second + "!ST*997*2!IEA*1*000000002!");
  ASSERT_TRUE(SegmentPerLine(folder.path() / "in", folder.path() / "out"));
  EXPECT_EQ(ReadLines(folder.path() / "out"),
            (std::vector<std::string>{first, "ST*997*1", "IEA*1*000000001", second, "ST*997*2",
                                      "IEA*1*000000002"}));
}

TEST(SegmentPerLine, LeavesFilesThatAreNotX12) {
  testing::ScratchFolder folder;
  for (const std::string text : {"ISB*00*\r\n", "Dear doctor,\r\nISA*...\r\n", "100 NSF file\r\n"}) {
    WriteWholeFile(folder.path() / "in", text);
    EXPECT_FALSE(SegmentPerLine(folder.path() / "in", folder.path() / "out")) << text;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
    EXPECT_EQ(ReadWholeFile(folder.path() / "in"), text);
  }
}

TEST(SegmentPerLine, AnEmptyFileSaysSo) {
  testing::ScratchFolder folder;
  for (const std::string text : {"", "\r\n  \r\n"}) {
    WriteWholeFile(folder.path() / "in", text);
    EXPECT_FALSE(SegmentPerLine(folder.path() / "in", folder.path() / "out"));
    EXPECT_EQ(ReadWholeFile(folder.path() / "in"), std::string(kEmptyReportText) + "\r\n");
  }
}

TEST(SegmentPerLine, SampleFilesLoseNoSegment) {
  testing::ScratchFolder folder;
  for (const char* sample : {"835_4010_bom_example.x12", "835_4010_deidentified.x12"}) {
    if (testing::SampleX12File(sample).empty()) GTEST_SKIP() << sample << " not on this machine";
    ASSERT_TRUE(SegmentPerLine(testing::SampleX12File(sample), folder.path() / "out")) << sample;
    const std::vector<std::string> lines = ReadLines(folder.path() / "out");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().substr(0, 4), "ISA*");
    EXPECT_EQ(lines.back().substr(0, 4), "IEA*");
    std::size_t terminators = 0;
    for (char c : ReadWholeFile(testing::SampleX12File(sample))) terminators += c == '~';
    EXPECT_EQ(lines.size(), terminators) << sample;
    for (const std::string& line : lines) EXPECT_NE(line.front(), ' ') << sample;
  }
}

}  // namespace
}  // namespace emc::reports
