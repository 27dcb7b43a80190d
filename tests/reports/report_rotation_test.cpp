#include "reports/report_rotation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/filing_host.h"
#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

namespace fs = std::filesystem;
using testing::ReadWholeFile;
using testing::WriteWholeFile;
using Names = std::vector<std::string>;

class ReportRotationTest : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text = "x") {
    WriteWholeFile(folder_.path() / name, text);
  }
  std::string Read(const std::string& name) { return ReadWholeFile(folder_.path() / name); }
  Names Files() const { return testing::FilingHost::FilesIn(folder_.path()); }

  testing::ScratchFolder folder_;
};

TEST_F(ReportRotationTest, CurrentReportsBecomeGenerationOneAndOlderOnesMoveUp) {
  Write("RIR11.RPT", "new 1");
  Write("ACK1.RPT", "new ack");
  Write("RIR11.RPT1", "previous 1");
  Write("RIR12.RPT1", "previous 2");
  Write("RIR11.RPT2", "older 1");
  RotateReportFiles(folder_.path(), "RIR1");
  EXPECT_EQ(Files(), (Names{"ACK1.RPT1", "RIR11.RPT1", "RIR11.RPT2", "RIR11.RPT3", "RIR12.RPT2"}));
  EXPECT_EQ(Read("RIR11.RPT1"), "new 1");
  EXPECT_EQ(Read("RIR11.RPT2"), "previous 1");
  EXPECT_EQ(Read("RIR11.RPT3"), "older 1");
  EXPECT_EQ(Read("ACK1.RPT1"), "new ack");
}

TEST_F(ReportRotationTest, FiftyGenerationsAreKept) {
  Write("RIR11.RPT", "new");
  Write("RIR11.RPT49", "49");
  Write("RIR11.RPT50", "50");
  RotateReportFiles(folder_.path(), "RIR1");
  EXPECT_EQ(Files(), (Names{"RIR11.RPT1", "RIR11.RPT50"}));
  EXPECT_EQ(Read("RIR11.RPT50"), "49");
}

TEST_F(ReportRotationTest, WithoutCurrentReportsNothingMoves) {
  Write("RIR11.RPT1");
  Write("RIR11.RPT50");
  RotateReportFiles(folder_.path(), "RIR1");
  EXPECT_EQ(Files(), (Names{"RIR11.RPT1", "RIR11.RPT50"}));
}

// "RIR11.OLD" .. "RIR110.OLD" are the sent claim files, which only the
// claim run may rename; ".OLD" reports of an earlier rotation stay too, and
// a number too large for any generation is no report of the rotation's.
TEST_F(ReportRotationTest, TheSentFileArchiveAndOtherFilesAreLeftAlone) {
  const Names others{"ANSI1.RPT",   "RIR1.XMT",          "RIR11.OLD",   "RIR12.OLD",
                     "RIR110.OLD",  "RIR11.OLD2",        "ACK1.OLD",    "277339051.RPT",
                     "RIR1A.RPT",   "TEMP1.RPT",         "42.TCH",      "RIR11.RPT51",
                     "RIR11.RPT07", "RIR11.RPT99999999999", "RECORD.LOG", "ACTIVIT1.OLD"};
  for (const std::string& name : others) Write(name, name);
  Write("RIR11.RPT", "report 1");
  Write("RIR12.RPT", "report 2");
  RotateReportFiles(folder_.path(), "RIR1");
  for (const std::string& name : others) EXPECT_EQ(Read(name), name) << name;
  EXPECT_EQ(Read("RIR11.RPT1"), "report 1");
  EXPECT_EQ(Read("RIR12.RPT1"), "report 2");
}

}  // namespace
}  // namespace emc::reports
