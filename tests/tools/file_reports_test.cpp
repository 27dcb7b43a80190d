// emctool file-reports on a demo practice, when the tool has been built
// beside the tests.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::tools {
namespace {

namespace fs = std::filesystem;

class FileReportsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(EMC_BINARY_DIR) + "/tools/emctool";
    if (!fs::exists(tool_)) GTEST_SKIP() << "emctool is not built";
    practice_ = folder_.Sub("practice");
    ASSERT_EQ(Run("init-practice '" + practice_ + "' --demo-claims 1"), 0);
  }

  int Run(const std::string& arguments, std::string* output = nullptr) {
    const fs::path out = folder_.path() / "out.txt";
    const std::string command = tool_ + " " + arguments + " >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    if (output != nullptr) *output = testing::ReadWholeFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Registry() const { return " --registry '" + folder_.Sub("registry.ini") + "'"; }

  std::string tool_;
  std::string practice_;
  testing::ScratchFolder folder_;
};

TEST_F(FileReportsCommandTest, FilesEveryKindAndPrintsEveryBox) {
  const std::string remittance = testing::SampleX12File("835_4010_bom_example.x12").string();
  if (remittance.empty()) GTEST_SKIP() << "the public samples are not on this machine";
  testing::WriteWholeFile(folder_.path() / "letter.txt", "Dear doctor,\r\n");
  testing::WriteWholeFile(folder_.path() / "payment.nsf", "100 NSF\r\n");
  std::string said;
  ASSERT_EQ(Run("file-reports RIR1 '" + practice_ + "' '" + remittance + "' '" +
                    folder_.Sub("letter.txt") + "' '" + folder_.Sub("payment.nsf") + "'" + Registry(),
                &said),
            0);
  EXPECT_NE(said.find("Information: The ANSI remittance file has been saved as: "), std::string::npos) << said;
  EXPECT_NE(said.find("Information: This file is a NSF remittance file and has been renamed as: "),
            std::string::npos);
  EXPECT_NE(said.find("Information: 1 Reports successfully received.\n"
                      "Information: 2 ERN Report successfully received.\n"),
            std::string::npos);
  EXPECT_NE(said.find("Open: " + practice_ + "/RIR1/EMC/RIR11.RPT"), std::string::npos);
  EXPECT_NE(said.find("Reports: 1"), std::string::npos);
  // The files given stay where they were.
  EXPECT_TRUE(fs::exists(folder_.path() / "letter.txt"));
  EXPECT_TRUE(fs::exists(remittance));
}

TEST_F(FileReportsCommandTest, ASecondRunRetiresTheReportsOfTheFirst) {
  testing::WriteWholeFile(folder_.path() / "first.txt", "first\r\n");
  testing::WriteWholeFile(folder_.path() / "second.txt", "second\r\n");
  ASSERT_EQ(Run("file-reports RIR1 '" + practice_ + "' '" + folder_.Sub("first.txt") + "'" + Registry()), 0);
  ASSERT_EQ(Run("file-reports RIR1 '" + practice_ + "' '" + folder_.Sub("second.txt") + "'" + Registry()), 0);
  const fs::path emc = fs::path(practice_) / "RIR1" / "EMC";
  EXPECT_NE(testing::ReadWholeFile(emc / "RIR11.RPT1").find("first"), std::string::npos);
  EXPECT_NE(testing::ReadWholeFile(emc / "RIR11.RPT").find("second"), std::string::npos);
}

TEST_F(FileReportsCommandTest, WrongArgumentsShowTheUsage) {
  EXPECT_EQ(Run("file-reports RIR1 '" + practice_ + "'" + Registry()), 2);
}

}  // namespace
}  // namespace emc::tools
