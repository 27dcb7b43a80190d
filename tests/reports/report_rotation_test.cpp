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

TEST_F(ReportRotationTest, CurrentReportsBecomeOldAndOldOnesMoveUp) {
  Write("RIR11.RPT", "new 1");
  Write("ACK1.RPT", "new ack");
  Write("RIR11.OLD", "previous 1");
  Write("RIR12.OLD", "previous 2");
  Write("RIR11.OLD2", "older 1");
  RotateReportFiles(folder_.path(), "RIR1");
  EXPECT_EQ(Files(), (Names{"ACK1.OLD", "RIR11.OLD", "RIR11.OLD2", "RIR11.OLD3", "RIR12.OLD2"}));
  EXPECT_EQ(Read("RIR11.OLD"), "new 1");
  EXPECT_EQ(Read("RIR11.OLD2"), "previous 1");
  EXPECT_EQ(Read("RIR11.OLD3"), "older 1");
  EXPECT_EQ(Read("ACK1.OLD"), "new ack");
}

TEST_F(ReportRotationTest, FiftyGenerationsAreKept) {
  Write("RIR11.RPT", "new");
  Write("RIR11.OLD49", "49");
  Write("RIR11.OLD50", "50");
  RotateReportFiles(folder_.path(), "RIR1");
  EXPECT_EQ(Files(), (Names{"RIR11.OLD", "RIR11.OLD50"}));
  EXPECT_EQ(Read("RIR11.OLD50"), "49");
}

TEST_F(ReportRotationTest, WithoutCurrentReportsNothingMoves) {
  Write("RIR11.OLD");
  Write("RIR11.OLD50");
  RotateReportFiles(folder_.path(), "RIR1");
  EXPECT_EQ(Files(), (Names{"RIR11.OLD", "RIR11.OLD50"}));
}

TEST_F(ReportRotationTest, OtherFilesAreLeftAlone) {
  const Names others{"ANSI1.RPT", "RIR1.XMT", "RIR11.OLD", "277339051.RPT", "RIR1A.RPT",
                     "TEMP1.RPT", "42.TCH", "RIR11.OLD51", "RECORD.LOG"};
  for (const std::string& name : others) Write(name, name);
  Write("RIR12.RPT");
  RotateReportFiles(folder_.path(), "RIR1");
  for (const std::string& name : others) {
    if (name != "RIR11.OLD") {
      EXPECT_EQ(Read(name), name) << name;
    }
  }
  EXPECT_EQ(Read("RIR11.OLD2"), "RIR11.OLD");
  EXPECT_EQ(Read("RIR12.OLD"), "x");
}

}  // namespace
}  // namespace emc::reports
