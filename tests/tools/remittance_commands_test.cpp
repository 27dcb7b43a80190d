// emctool import-835, and the remittance tracker's opening in emctool
// send-secondary, when the tool has been built beside the tests.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/normalised_x12.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/demo_receiver.h"

namespace emc::tools {
namespace {

class RemittanceCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(EMC_BINARY_DIR) + "/tools/emctool";
    if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "emctool is not built";
  }

  // Runs emctool; its standard output goes to `output`.
  int Run(const std::string& arguments, std::string& output) {
    const std::filesystem::path out = folder_.path() / "out.txt";
    const std::string command =
        tool_ + " " + arguments + " >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Registry() const { return " --registry '" + folder_.Sub("registry.ini") + "'"; }

  std::string MakePractice(const std::string& options) {
    const std::string practice = folder_.Sub("practice");
    std::string said;
    EXPECT_EQ(Run("init-practice '" + practice + "' " + options, said), 0);
    return practice;
  }

  std::string tool_;
  testing::ScratchFolder folder_;
};

TEST_F(RemittanceCommandsTest, SendSecondaryEndsWhenNoClaimWaitsForItsSecondaryBill) {
  const std::string practice = MakePractice("--demo-claims 0");
  std::string said;
  EXPECT_EQ(Run("send-secondary RIR1 '" + practice + "' --yes" + Registry(), said), 0);
  EXPECT_NE(said.find("Information: There are no secondary claims to send."), std::string::npos)
      << said;
  EXPECT_EQ(said.find("Claims file:"), std::string::npos) << said;
}

TEST_F(RemittanceCommandsTest, SendSecondaryGoesOnPastTheTracker) {
  const std::string practice = MakePractice("--demo-claims 40");
  testing::UnplugDemoModem(practice);
  std::string said;
  EXPECT_EQ(Run("send-secondary RIR1 '" + practice + "' --yes" + Registry(), said), 0) << said;
  EXPECT_EQ(said.find("There are no secondary claims to send."), std::string::npos) << said;
  EXPECT_NE(said.find("Claims file:"), std::string::npos) << said;
}

TEST_F(RemittanceCommandsTest, ImportReportsWhatItWrote) {
  const std::string practice = MakePractice("--demo-claims 0");
  const std::filesystem::path file = folder_.path() / "1.ERA";
  testing::WriteSegmentLines(
      file, {"ISA*00*          *00*          *ZZ*PAYER          *ZZ*RIR1           *240301*1200*"
             "U*00401*000000001*0*P*:",
             "BPR*I*60*C*CHK************20240301", "CLP*CH1*1*100*60*15*MC*1*11",
             "SVC*HC:99213*100*60**1", "CAS*CO*45*40", "REF*6R*1", "IEA*1*000000001"});
  const std::string import = "import-835 RIR1 '" + practice + "' ";
  std::string said;
  EXPECT_EQ(Run(import + "'" + file.string() + "' --no-to-all" + Registry(), said), 0);
  EXPECT_NE(said.find("Claims written: 0 (0 overwritten)"), std::string::npos) << said;
  EXPECT_EQ(Run(import + "'" + file.string() + "' --yes --no-to-all" + Registry(), said), 2);
  EXPECT_EQ(Run(import + "'" + folder_.Sub("missing.ERA") + "'" + Registry(), said), 1);
}

}  // namespace
}  // namespace emc::tools
