// emctool normalize and emctool ack-report, when the tool has been built
// beside the tests: a 997 that rejects a claim of a run that emctool sent
// from a demo practice names the claim and its patient.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/demo_receiver.h"

namespace emc::tools {
namespace {

using testing::ReadWholeFile;
using testing::WriteWholeFile;

class ReceivedReportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(EMC_BINARY_DIR) + "/tools/emctool";
    if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "emctool is not built";
  }

  // Runs emctool; its standard output goes to `output` when given.
  int Run(const std::string& arguments, std::string* output = nullptr) {
    const std::filesystem::path out = folder_.path() / "out.txt";
    const std::string command = tool_ + " " + arguments + " >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    if (output != nullptr) *output = ReadWholeFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Quoted(const std::string& name) const { return "'" + folder_.Sub(name) + "'"; }

  std::string tool_;
  testing::ScratchFolder folder_;
};

TEST_F(ReceivedReportCommandsTest, NormalizeWritesOneSegmentALineOrJoins) {
  WriteWholeFile(folder_.path() / "in.x12", testing::IsaSegment() + "~GS*FA~ST*997*1~");
  ASSERT_EQ(Run("normalize " + Quoted("in.x12") + " " + Quoted("out.rpt")), 0);
  EXPECT_EQ(ReadWholeFile(folder_.path() / "out.rpt"),
            testing::IsaSegment() + "~\r\nGS*FA~\r\nST*997*1~\r\n");
  ASSERT_EQ(Run("normalize " + Quoted("in.x12") + " " + Quoted("joined.rpt") + " --join"), 0);
  EXPECT_EQ(ReadWholeFile(folder_.path() / "joined.rpt"),
            testing::IsaSegment() + "~GS*FA~ST*997*1~\r\n");
}

TEST_F(ReceivedReportCommandsTest, NormalizeRefusesBadInput) {
  WriteWholeFile(folder_.path() / "text.txt", "Your claims were received.\r\n");
  EXPECT_EQ(Run("normalize " + Quoted("text.txt") + " " + Quoted("out.rpt")), 1);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "out.rpt"));
  EXPECT_EQ(Run("normalize " + Quoted("missing") + " " + Quoted("out.rpt")), 1);
  EXPECT_EQ(Run("normalize " + Quoted("text.txt")), 2);
  EXPECT_EQ(Run("normalize a b c"), 2);
  EXPECT_EQ(Run("normalize a b --joined"), 2);
}

TEST_F(ReceivedReportCommandsTest, AckReportNamesTheRejectedClaimOfASentRun) {
  const std::string practice = folder_.Sub("practice");
  const std::string registry = " --registry " + Quoted("registry.ini");
  ASSERT_EQ(Run("init-practice '" + practice + "' --demo-claims 5"), 0);
  testing::UnplugDemoModem(practice);
  ASSERT_EQ(Run("send-primary RIR1 '" + practice + "' --yes" + registry), 0);

  // The run's match file and its first claim, as the receiver read them.
  const std::filesystem::path emc = std::filesystem::path(practice) / "RIR1" / "EMC";
  std::filesystem::path match;
  for (const auto& entry : std::filesystem::directory_iterator(emc)) {
    if (entry.path().extension() == ".TCH") match = entry.path();
  }
  ASSERT_FALSE(match.empty());
  const std::string run = match.stem().string();
  const std::string lines = ReadWholeFile(match);
  const std::size_t clm = lines.find("\fCLM*");
  ASSERT_NE(clm, std::string::npos);
  const int clm_line = 1 + static_cast<int>(std::count(lines.begin(), lines.begin() + clm, '\n'));
  const std::size_t label = lines.rfind('\n', clm) + 1;
  const std::string chart = lines.substr(label + 11, lines.find(' ', label + 11) - label - 11);
  const std::string claim = lines.substr(clm + 1, lines.find('\r', clm) - clm - 1);

  WriteWholeFile(folder_.path() / "ack.x12",
                 testing::IsaSegment() + "~GS*FA*R*S*20240305*1100*9*X*004010~ST*997*0001~AK1*HC*" +
                     run + "1~AK2*837*000000001~AK3*CLM*" + std::to_string(clm_line - 2) +
                     "*2300*8~AK4*2*782*7*40~AK5*R*5~AK9*R*1*1*0~SE*8*0001~GE*1*9~IEA*1*1~");
  ASSERT_EQ(Run("normalize " + Quoted("ack.x12") + " " + Quoted("ack.rpt")), 0);
  std::string text;
  ASSERT_EQ(Run("ack-report RIR1 '" + practice + "' " + Quoted("ack.rpt") + registry, &text), 0);
  EXPECT_NE(text.find("Chart Number    " + chart), std::string::npos) << text;
  EXPECT_NE(text.find("Copy of Segment in Error: " + claim), std::string::npos) << text;
  EXPECT_NE(text.find("Filename: " + match.string()), std::string::npos) << text;

  ASSERT_EQ(Run("ack-report RIR1 '" + practice + "' " + Quoted("ack.rpt") + " --pdf " +
                    Quoted("ack.pdf") + registry),
            0);
  EXPECT_EQ(ReadWholeFile(folder_.path() / "ack.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(Run("ack-report RIR1 '" + practice + "' " + Quoted("none.rpt") + registry), 1);
  EXPECT_EQ(Run("ack-report RIR1 '" + practice + "'"), 2);
  EXPECT_EQ(Run("ack-report RIR1 '" + practice + "' " + Quoted("ack.rpt") + " --pdf a --text b"), 2);
}

}  // namespace
}  // namespace emc::tools
