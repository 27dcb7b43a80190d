// emctool remittance with stand-in remittance programs in a scratch program
// folder, and the claim commands' --send-at, when the tool has been built
// beside the tests.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/demo_receiver.h"

namespace emc::tools {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RemittanceAndSendLaterCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(EMC_BINARY_DIR) + "/tools/emctool";
    if (!fs::exists(tool_)) GTEST_SKIP() << "emctool is not built";
    fs::create_directories(programs_);
    practice_ = folder_.Sub("practice");
    std::string said;
    ASSERT_EQ(Run("init-practice '" + practice_ + "' --demo-claims 5", said), 0) << said;
  }

  // Runs emctool; its standard output goes to `output`.
  int Run(const std::string& arguments, std::string& output) {
    const fs::path out = folder_.path() / "out.txt";
    const std::string command = tool_ + " " + arguments + " >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    output = ReadFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Registry() const { return " --registry '" + folder_.Sub("registry.ini") + "'"; }

  std::string Remittance(const std::string& options, std::string& said) {
    Run("remittance RIR1 '" + practice_ + "' " + options + " --program-folder '" +
            programs_.string() + "'" + Registry(),
        said);
    return said;
  }

  // A stand-in program that writes its arguments, one a line, to
  // `<name>.args` beside itself.
  fs::path PutProgram(const std::string& name) {
    const fs::path path = programs_ / name;
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n";
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  static std::string ArgumentsOf(const fs::path& program) {
    return ReadFile(program.string() + ".args");
  }

  std::string tool_;
  testing::ScratchFolder folder_;
  fs::path programs_ = folder_.path() / "programs";
  std::string practice_;
};

TEST_F(RemittanceAndSendLaterCommandsTest, BothProgramsRunAnsiOrWithNsfTheNsfProgram) {
  const fs::path ansi = PutProgram("RUVA12.EXE");
  const fs::path nsf = PutProgram("qzern.exe");
  std::string said;
  Remittance("'third value'", said);
  EXPECT_NE(said.find("Confirmation: Both NSF Remittance and ANSI Remittance are installed."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("It ran and ended."), std::string::npos) << said;
  EXPECT_EQ(ArgumentsOf(ansi), practice_ + "\nNOT\n" + folder_.Sub("practice") + "/RIR1/ERA\n");
  EXPECT_EQ(ArgumentsOf(nsf), "");

  Remittance("'third value' --nsf", said);
  EXPECT_EQ(ArgumentsOf(nsf), practice_ + "\nNOT\nthird value\n");
}

TEST_F(RemittanceAndSendLaterCommandsTest, OneProgramRunsWithoutTheChoice) {
  const fs::path ansi = PutProgram("ruva12");
  std::string said;
  // "ruva12" is not the program's name; "Ruva12.exe" is, in another case.
  Remittance("", said);
  EXPECT_NE(said.find("Electronic Remittance is disabled"), std::string::npos) << said;
  fs::rename(ansi, programs_ / "Ruva12.exe");
  Remittance("--yes", said);
  EXPECT_EQ(said.find("Both NSF"), std::string::npos) << said;
  EXPECT_NE(said.find("Confirmation: Download New Electronic Remittance Files?"),
            std::string::npos)
      << said;
  EXPECT_NE(ArgumentsOf(programs_ / "Ruva12.exe"), "");
}

TEST_F(RemittanceAndSendLaterCommandsTest, NoProgramLeavesTheCommandDisabled) {
  std::string said;
  EXPECT_EQ(Run("remittance RIR1 '" + practice_ + "' --program-folder '" + programs_.string() +
                    "'" + Registry(),
                said),
            1);
  EXPECT_NE(said.find("Electronic Remittance is disabled"), std::string::npos) << said;
}

TEST_F(RemittanceAndSendLaterCommandsTest, SendAtAMomentPastSendsAtOnce) {
  testing::UnplugDemoModem(practice_);
  std::string said;
  EXPECT_EQ(Run("send-primary RIR1 '" + practice_ + "' --send-at '01/01/2000 8:00 AM' --yes" +
                    Registry(),
                said),
            0)
      << said;
  EXPECT_NE(said.find("Sending later, at 01/01/2000 8:00:00 AM"), std::string::npos) << said;
  EXPECT_NE(said.find("Claims file:"), std::string::npos) << said;
}

TEST_F(RemittanceAndSendLaterCommandsTest, SendAtThatCannotBeReadStopsBeforeAnyWork) {
  std::string said;
  EXPECT_EQ(Run("send-primary RIR1 '" + practice_ + "' --send-at '13/45/2000 8:00 AM'" +
                    Registry(),
                said),
            2);
  EXPECT_EQ(said.find("Claims file:"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(folder_.path() / "practice" / "RIR1" / "EMC" / "ANSI.XMT"));
}

}  // namespace
}  // namespace emc::tools
