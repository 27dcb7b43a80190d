#include "app/command_line.h"

#include <gtest/gtest.h>

namespace emc::app {
namespace {

TEST(CommandLineTest, NamesTheArgumentsByPosition) {
  const char* argv[] = {"emcdx12", "RIR1", "/data/practice", "42", "cs", "MarkTheTest"};
  const CommandLine line = CommandLine::FromMain(6, argv);
  EXPECT_EQ(line.ReceiverKey(), "RIR1");
  EXPECT_EQ(line.PracticeFolder(), "/data/practice");
  EXPECT_EQ(line.RemittanceValue(), "42");
  EXPECT_TRUE(line.RemoteServer());
  EXPECT_TRUE(line.MarkTheTest());
  EXPECT_EQ(line.Argument(6), "");
  EXPECT_EQ(line.Argument(0), "");
}

TEST(CommandLineTest, MissingArgumentsAreEmpty) {
  const CommandLine line;
  EXPECT_EQ(line.ReceiverKey(), "");
  EXPECT_EQ(line.PracticeFolder(), "");
  EXPECT_FALSE(line.RemoteServer());
  EXPECT_FALSE(line.MarkTheTest());
}

TEST(CommandLineTest, ServerChoiceAndMarkTheTestRules) {
  EXPECT_TRUE(CommandLine({"RIR1", "/p", "", "CS"}).RemoteServer());
  EXPECT_FALSE(CommandLine({"RIR1", "/p", "", "CSX"}).RemoteServer());
  EXPECT_FALSE(CommandLine({"RIR1", "/p", "CS"}).RemoteServer());
  // Only the last argument, and only in that spelling.
  EXPECT_FALSE(CommandLine({"RIR1", "/p", "", "CS", "markthetest"}).MarkTheTest());
  EXPECT_FALSE(CommandLine({"RIR1", "MarkTheTest", "x"}).MarkTheTest());
  EXPECT_TRUE(CommandLine({"RIR1", "/p", "MarkTheTest"}).MarkTheTest());
}

}  // namespace
}  // namespace emc::app
