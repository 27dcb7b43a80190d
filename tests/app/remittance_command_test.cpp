// "Electronic R&emittance" over the main window's state: the programs found
// at start-up in any letter case, and the command-line arguments passed on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/remittance_command.h"
#include "tests/support/startup_practice.h"

namespace emc::app {
namespace {

using base::Answer;

TEST(RemittanceCommandTest, TheFoundProgramGetsTheCommandLinesArguments) {
  testing::StartupPractice practice;
  practice.PutProgram("qzern.exe");
  auto state = practice.Start({"RIR1", practice.practice_folder, "third value", "CS"});
  practice.env.ui.QueueAnswer(Answer::kNo);
  const remittance::RemittanceOutcome outcome =
      remittance::ElectronicRemittance(RemittanceEnvironmentOf(*state), {});
  const std::vector<std::vector<std::string>> expected = {
      {practice.env.program_folder() + "/qzern.exe", practice.practice_folder, "CS",
       "third value"}};
  EXPECT_EQ(practice.env.programs.commands, expected);
  EXPECT_TRUE(outcome.started);
}

TEST(RemittanceCommandTest, AnsiRemittanceIsGivenTheEraFolder) {
  testing::StartupPractice practice;
  practice.PutProgram("Ruva12.Exe");
  practice.PutProgram("QZERN.EXE");
  auto state = practice.Start({"RIR1", practice.practice_folder, "third value", "cs"});
  practice.env.ui.QueueAnswer(Answer::kYes);
  practice.env.ui.QueueAnswer(Answer::kNo);
  remittance::ElectronicRemittance(RemittanceEnvironmentOf(*state), {});
  const std::vector<std::vector<std::string>> expected = {
      {practice.env.program_folder() + "/Ruva12.Exe", practice.practice_folder, "NOT",
       state->folders().era}};
  EXPECT_EQ(practice.env.programs.commands, expected);
}

TEST(RemittanceCommandTest, NoProgramLeavesTheCommandDisabledAndIdle) {
  testing::StartupPractice practice;
  auto state = practice.Start();
  EXPECT_FALSE(state->IsEnabled(MainCommand::kElectronicRemittance));
  remittance::ElectronicRemittance(RemittanceEnvironmentOf(*state), {});
  EXPECT_TRUE(practice.env.programs.commands.empty());
  EXPECT_TRUE(practice.env.ui.messages().empty());
}

}  // namespace
}  // namespace emc::app
