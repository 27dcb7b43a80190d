#include "reports/received_file_split.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/filed_names.h"
#include "tests/support/received_x12_files.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

using testing::JoinSegments;
using testing::ReadLines;
using testing::WriteWholeFile;
using Lines = std::vector<std::string>;

class ReceivedFileSplitTest : public ::testing::Test {
 protected:
  std::filesystem::path Base() const { return folder_.path() / "ANSI"; }
  std::filesystem::path Received(int n) const { return NumberedPath(Base(), n, ".RPT"); }
  void Receive(int n, const Lines& segments, std::string_view terminator = "~") {
    WriteWholeFile(Received(n), JoinSegments(segments, terminator, ""));
  }

  testing::ScratchFolder folder_;
};

Lines Interchange(const std::string& control, const Lines& body) {
  Lines lines{testing::IsaWithControl(control), "GS*HC*S*R*20101231*1200*" + control + "*X*004010"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("GE*1*" + control);
  lines.push_back("IEA*1*" + control);
  return lines;
}

Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ReceivedFileSplitTest, OneInterchangeStaysOneFileOneSegmentPerLine) {
  const Lines one = Interchange("000000001", {"ST*997*0001", "AK1*HC*1", "SE*3*0001"});
  Receive(1, one);
  EXPECT_EQ(SplitReceivedFiles(Base(), 1, false), 1);
  EXPECT_EQ(ReadLines(Received(1)), one);
  EXPECT_FALSE(std::filesystem::exists(NumberedPath(Base(), 1, ".TMP")));
}

TEST_F(ReceivedFileSplitTest, ASecondInterchangeIsNumberedAfterTheLastReceivedFile) {
  const Lines a1 = Interchange("000000001", {"ST*997*0001", "SE*2*0001"});
  const Lines a2 = Interchange("000000002", {"TA1*000000007*101231*1200*A*000"});
  const Lines b = Interchange("000000003", {"ST*277*0001", "SE*2*0001"});
  Receive(1, Concat(a1, a2));
  Receive(2, b);
  EXPECT_EQ(SplitReceivedFiles(Base(), 2, false), 3);
  EXPECT_EQ(ReadLines(Received(1)), a1);
  EXPECT_EQ(ReadLines(Received(2)), b);
  EXPECT_EQ(ReadLines(Received(3)), a2);
}

TEST_F(ReceivedFileSplitTest, PiecesAreNumberedRoundByRound) {
  // The second pieces of all files come before any third piece.
  const Lines a1 = Interchange("000000011", {}), a2 = Interchange("000000012", {}),
              a3 = Interchange("000000013", {});
  const Lines b1 = Interchange("000000021", {}), b2 = Interchange("000000022", {});
  Receive(1, Concat(Concat(a1, a2), a3));
  Receive(2, Concat(b1, b2));
  EXPECT_EQ(SplitReceivedFiles(Base(), 2, false), 5);
  const std::vector<Lines> expected = {a1, b1, a2, b2, a3};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(ReadLines(Received(n)), expected[n - 1]) << n;
}

TEST_F(ReceivedFileSplitTest, StrayLinesAfterTheLastInterchangeAreDropped) {
  const Lines one = Interchange("000000001", {"ST*997*0001", "SE*2*0001"});
  for (const Lines& stray : {Lines{"GE*1*1", "IEA*1*000000001"}, Lines{"NOTE"}}) {
    Receive(1, Concat(one, stray));
    EXPECT_EQ(SplitReceivedFiles(Base(), 1, false), 1);
    EXPECT_EQ(ReadLines(Received(1)), one);
  }
}

TEST_F(ReceivedFileSplitTest, ByTransactionSetEverySetIsWrappedInTheEnvelopeInForce) {
  const std::string isa = testing::IsaWithControl("000000042");
  const std::string gs = "GS*HP*PAYER*PRACTICE*20101231*1200*7*X*004010X091A1";
  Receive(1, {isa, gs, "ST*835*0001", "CLP*A*1*10*5", "SE*3*0001", "ST*835*0002", "CLP*B*1*20*5",
              "SE*3*0002", "ST*835*0003", "CLP*C*1*30*5", "SE*3*0003", "GE*3*7", "IEA*1*000000042"});
  EXPECT_EQ(SplitReceivedFiles(Base(), 1, true), 3);
  const char* sets[][3] = {{"ST*835*0001", "CLP*A*1*10*5", "SE*3*0001"},
                           {"ST*835*0002", "CLP*B*1*20*5", "SE*3*0002"},
                           {"ST*835*0003", "CLP*C*1*30*5", "SE*3*0003"}};
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(ReadLines(Received(n)), (Lines{isa, gs, sets[n - 1][0], sets[n - 1][1], sets[n - 1][2],
                                             "GE*1*", "IEA*1*000000042"}))
        << n;
  }
}

TEST_F(ReceivedFileSplitTest, ByTransactionSetTheLastGroupHeaderSeenWraps) {
  const std::string isa = testing::IsaWithControl("000000042");
  Receive(1, {isa, "GS*HP*A", "ST*835*0001", "SE*2*0001", "GE*1*1", "GS*HP*B", "ST*835*0002",
              "SE*2*0002", "GE*1*2", "IEA*2*000000042"});
  EXPECT_EQ(SplitReceivedFiles(Base(), 1, true), 2);
  EXPECT_EQ(ReadLines(Received(1)),
            (Lines{isa, "GS*HP*A", "ST*835*0001", "SE*2*0001", "GE*1*", "IEA*1*000000042"}));
  EXPECT_EQ(ReadLines(Received(2)),
            (Lines{isa, "GS*HP*B", "ST*835*0002", "SE*2*0002", "GE*1*", "IEA*1*000000042"}));
}

TEST_F(ReceivedFileSplitTest, ByTransactionSetAFileWithOneSetKeepsItsTrailers) {
  const Lines one = Interchange("000000001", {"ST*835*0001", "CLP*A*1*10*5", "SE*3*0001"});
  Receive(1, one);
  EXPECT_EQ(SplitReceivedFiles(Base(), 1, true), 1);
  EXPECT_EQ(ReadLines(Received(1)), one);
}

TEST_F(ReceivedFileSplitTest, ASecondInterchangeEndsTheCuttingBySet) {
  const Lines first = Interchange("000000001", {"ST*835*0001", "SE*2*0001", "ST*835*0002", "SE*2*0002"});
  const Lines second = Interchange("000000002", {"ST*835*0003", "SE*2*0003", "ST*835*0004", "SE*2*0004"});
  const Lines later = Interchange("000000003", {"ST*835*0005", "SE*2*0005", "ST*835*0006", "SE*2*0006"});
  Receive(1, Concat(first, second));
  Receive(2, later);
  // The second ISA is seen only when file 1's second piece has its turn,
  // after file 2's first set was cut: from then on no set is cut, and a
  // wrapped set keeps the trailers it came with.
  EXPECT_EQ(SplitReceivedFiles(Base(), 2, true), 5);
  EXPECT_EQ(ReadLines(Received(1)),
            (Lines{first[0], first[1], "ST*835*0001", "SE*2*0001", "GE*1*", "IEA*1*000000001"}));
  EXPECT_EQ(ReadLines(Received(2)),
            (Lines{later[0], later[1], "ST*835*0005", "SE*2*0005", "GE*1*", "IEA*1*000000003"}));
  EXPECT_EQ(ReadLines(Received(3)),
            (Lines{first[0], first[1], "ST*835*0002", "SE*2*0002", "GE*1*", "IEA*1*000000001"}));
  EXPECT_EQ(ReadLines(Received(4)), (Lines{later[0], later[1], "ST*835*0006", "SE*2*0006",
                                           "GE*1*000000003", "IEA*1*000000003"}));
  EXPECT_EQ(ReadLines(Received(5)), second);
}

TEST_F(ReceivedFileSplitTest, FilesThatAreNotX12AreCopiedWithoutEmptyLines) {
  WriteWholeFile(Received(1), "Dear doctor,\n\nyour claims arrived.\r\n");
  EXPECT_EQ(SplitReceivedFiles(Base(), 1, true), 1);
  EXPECT_EQ(ReadLines(Received(1)), (Lines{"Dear doctor,", "your claims arrived."}));
}

TEST_F(ReceivedFileSplitTest, MissingFilesArePassedOver) {
  const Lines one = Interchange("000000001", {});
  Receive(2, one);
  EXPECT_EQ(SplitReceivedFiles(Base(), 2, false), 2);
  EXPECT_FALSE(std::filesystem::exists(Received(1)));
  EXPECT_EQ(ReadLines(Received(2)), one);
}

}  // namespace
}  // namespace emc::reports
