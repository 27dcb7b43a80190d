// emctool's commands on options they must refuse: every one ends with a
// usage error (exit 2) or a message of its own, never with an abort.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/tool_process.h"

namespace emc::tools {
namespace {

namespace fs = std::filesystem;

struct EdgeCase {
  std::vector<std::string> arguments;  // "@" stands for a scratch folder path
  int exit_code;
  const char* said;                    // part of the output, or ""
};

class CommandLineEdgeTest : public ::testing::TestWithParam<EdgeCase> {
 protected:
  void SetUp() override {
    tool_ = testing::EmctoolPath();
    if (tool_.empty()) GTEST_SKIP() << "emctool is not built";
  }
  std::string tool_;
  testing::ScratchFolder folder_;
};

TEST_P(CommandLineEdgeTest, EndsWithItsOwnMessage) {
  std::vector<std::string> arguments;
  for (const std::string& argument : GetParam().arguments) {
    arguments.push_back(argument == "@" ? folder_.Sub("practice") : argument);
  }
  const testing::ToolResult result =
      testing::RunTool(tool_, arguments, {}, folder_.path() / "out.txt");
  EXPECT_EQ(result.signal, 0) << result.output;
  EXPECT_EQ(result.exit_code, GetParam().exit_code) << result.output;
  EXPECT_NE(result.output.find(GetParam().said), std::string::npos) << result.output;
}

const std::string kLongName(5000, 'n');

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineEdgeTest,
    ::testing::Values(
        EdgeCase{{"rebill", "RIR1", "@", "--days", "1000"}, 2, "You must enter a numeric value."},
        EdgeCase{{"rebill", "RIR1", "@", "--days", "-5"}, 2, "You must enter a numeric value."},
        EdgeCase{{"rebill", "RIR1", "@", "--days", "1x"}, 2, "You must enter a numeric value."},
        EdgeCase{{"verify-report", "RIR1", "@", "--rebill", "1x"}, 2,
                 "You must enter a numeric value."},
        EdgeCase{{"verify-report", "RIR1", "@", "--rebill", "99999999999999999999"}, 2,
                 "You must enter a numeric value."},
        EdgeCase{{"startup", "RIR1", "@", "--registry"}, 2, "usage"},
        EdgeCase{{"startup", "RIR1", "@", "--colour"}, 2, "usage"},
        EdgeCase{{"send-primary", "RIR1", "@", "--colour"}, 2, "usage"},
        EdgeCase{{"send-primary", "RIR1", "@", "--resend", "--discard-unsent"}, 2, "usage"},
        EdgeCase{{"send-secondary", "RIR1"}, 2, "usage"},
        EdgeCase{{"verify-report", "RIR1", "@", "--pdf"}, 2, "usage"},
        EdgeCase{{"init-practice", "@", "--seed", "1x"}, 2, "usage"},
        EdgeCase{{"init-practice", "@", "--demo-claims", "99999999999999999999999"}, 2, "usage"},
        EdgeCase{{"init-practice", "/tmp/" + kLongName}, 1, "emctool init-practice:"},
        EdgeCase{{"no-such-command"}, 2, "usage"}));

TEST(InitPracticeEdgeTest, ALoopOfLinksIsRefusedWithoutAnAbort) {
  const std::string tool = testing::EmctoolPath();
  if (tool.empty()) GTEST_SKIP() << "emctool is not built";
  testing::ScratchFolder folder;
  fs::create_symlink(folder.path() / "b", folder.path() / "a");
  fs::create_symlink(folder.path() / "a", folder.path() / "b");
  const testing::ToolResult result = testing::RunTool(
      tool, {"init-practice", (folder.path() / "a" / "practice").string()}, {},
      folder.path() / "out.txt");
  EXPECT_EQ(result.signal, 0) << result.output;
  EXPECT_EQ(result.exit_code, 1) << result.output;
}

TEST(StartupEdgeTest, AFolderWithoutADictionaryGetsNothingMadeInIt) {
  const std::string tool = testing::EmctoolPath();
  if (tool.empty()) GTEST_SKIP() << "emctool is not built";
  testing::ScratchFolder folder;
  const fs::path empty = folder.path() / "not-a-practice";
  fs::create_directories(empty);
  const testing::ToolResult result = testing::RunTool(
      tool, {"startup", "RIR1", empty.string(), "--registry", folder.Sub("registry.ini")}, {},
      folder.path() / "out.txt");
  EXPECT_EQ(result.exit_code, 1) << result.output;
  EXPECT_TRUE(fs::is_empty(empty));
}

}  // namespace
}  // namespace emc::tools
