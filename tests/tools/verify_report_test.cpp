// emctool verify-report, and the report that a headless claim run "shows",
// on a demo practice, when the tool has been built beside the tests.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/demo_receiver.h"

namespace emc::tools {
namespace {

class VerifyReportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = std::string(EMC_BINARY_DIR) + "/tools/emctool";
    if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "emctool is not built";
    practice_ = folder_.Sub("practice");
    ASSERT_EQ(Run("init-practice '" + practice_ + "' --demo-claims 20"), 0);
  }

  // Runs emctool; its standard output goes to `output` when given.
  int Run(const std::string& arguments, std::string* output = nullptr) {
    const std::filesystem::path out = folder_.path() / "out.txt";
    const std::string command = tool_ + " " + arguments + " >'" + out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    if (output != nullptr) *output = testing::ReadFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Registry() const { return " --registry '" + folder_.Sub("registry.ini") + "'"; }

  std::string tool_;
  std::string practice_;
  testing::ScratchFolder folder_;
};

TEST_F(VerifyReportCommandTest, WritesTheTextReportAndLeavesTheRunCounter) {
  const std::string text_file = folder_.Sub("report.txt");
  std::string said;
  ASSERT_EQ(Run("verify-report RIR1 '" + practice_ + "' --text '" + text_file + "'" + Registry(),
                &said),
            0);
  EXPECT_NE(said.find("Verification report: "), std::string::npos) << said;
  const std::string first = testing::ReadFile(text_file);
  EXPECT_NE(first.find("EDI Primary Insurance Verification"), std::string::npos);
  EXPECT_NE(first.find("Batch Total:"), std::string::npos);
  EXPECT_NE(first.find("File name: " + practice_ + "/EMC/2.TCH"), std::string::npos)
      << "the demo receiver's next run is number 2";

  // The selection was rolled back: the next report is of the same run.
  std::string second;
  ASSERT_EQ(Run("verify-report RIR1 '" + practice_ + "'" + Registry(), &second), 0);
  const auto without_clock = [](const std::string& text) {
    return std::regex_replace(text, std::regex("Printed on [0-9/: ]+"), "");
  };
  EXPECT_EQ(without_clock(second), without_clock(first));
}

TEST_F(VerifyReportCommandTest, WritesThePdfReport) {
  const std::string pdf = folder_.Sub("report.pdf");
  std::string said;
  ASSERT_EQ(Run("verify-report RIR1 '" + practice_ + "' --pdf '" + pdf + "'" + Registry(), &said),
            0);
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(said, pages, std::regex("Verification report: ([0-9]+) pages")))
      << said;
  ASSERT_EQ(testing::ReadFile(pdf).substr(0, 5), "%PDF-");
  if (std::system("command -v pdftoppm > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "pdftoppm is not installed";
  }
  const std::filesystem::path images = folder_.path() / "images";
  std::filesystem::create_directories(images);
  ASSERT_EQ(std::system(("pdftoppm -r 20 -png '" + pdf + "' '" + (images / "page").string() + "'")
                            .c_str()),
            0);
  int rendered = 0;
  for (const auto& entry : std::filesystem::directory_iterator(images)) {
    rendered += entry.path().extension() == ".png" ? 1 : 0;
  }
  EXPECT_EQ(std::to_string(rendered), pages[1].str());
}

TEST_F(VerifyReportCommandTest, AHeadlessClaimRunSaysItShowedTheReport) {
  std::string said;
  testing::UnplugDemoModem(practice_);
  ASSERT_EQ(Run("send-primary RIR1 '" + practice_ + "' --yes" + Registry(), &said), 0);
  const std::size_t question = said.find("Do you want to view the Verification report?");
  const std::size_t shown = said.find("Preview Report: ");
  ASSERT_NE(question, std::string::npos) << said;
  ASSERT_NE(shown, std::string::npos) << said;
  EXPECT_LT(question, shown);
  EXPECT_LT(shown, said.find("Do you want to continue with the transmission?"));
}

TEST_F(VerifyReportCommandTest, WrongArgumentsShowTheUsage) {
  EXPECT_EQ(Run("verify-report"), 2);
  EXPECT_EQ(Run("verify-report RIR1"), 2);
  EXPECT_EQ(Run("verify-report RIR1 '" + practice_ + "' --pdf a.pdf --text a.txt"), 2);
  EXPECT_EQ(Run("verify-report RIR1 '" + practice_ + "' --chart A"), 2);
  EXPECT_EQ(Run("verify-report RIR1 '" + practice_ + "' --rebill soon"), 2);
  EXPECT_EQ(Run("verify-report RIR1 '" + practice_ + "' --colour"), 2);
}

}  // namespace
}  // namespace emc::tools
