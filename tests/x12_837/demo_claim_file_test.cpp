// The claim files of the demo practice, made by the claim commands as the
// main window runs them, pass the structural check of an 837 professional
// claim file: a few hundred claims of every shape the demo knows, each
// file read as a receiver's translator reads it. The secondary file
// balances, and both carry the loops the demo's crossovers, providers and
// facilities call for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/claim_run.h"
#include "base/scripted_claim_dialogs.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "practice_db/security_settings.h"
#include "remittance/headless_tracker.h"
#include "tests/support/file_text.h"
#include "tests/support/claim_practice.h"
#include "tests/support/cob_balance.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/x12_837_checker.h"

namespace emc::x12 {
namespace {

using ::testing::IsEmpty;

constexpr int kDemoClaims = 300;

std::string Joined(const std::vector<std::string>& findings) {
  std::string text;
  for (std::size_t n = 0; n < findings.size() && n < 40; ++n) text += findings[n] + "\n";
  if (findings.size() > 40) text += "... " + std::to_string(findings.size() - 40) + " more\n";
  return text;
}

// How many segments of `file` begin with `segment_start`.
int Count(const std::string& file, const std::string& segment_start) {
  int count = 0;
  for (std::size_t at = file.find(segment_start); at != std::string::npos;
       at = file.find(segment_start, at + 1)) {
    if (at == 0 || file[at - 1] == '~' || file[at - 1] == '\n') ++count;
  }
  return count;
}

class DemoClaimFileTest : public ::testing::Test {
 protected:
  DemoClaimFileTest() {
    connection_ = db::CreatePractice(folder_.Sub("practice"), db::SecuritySettings{});
    summary_ = db::FillDemoPractice(*connection_, {kDemoClaims, 1});
    dm_ = std::make_unique<db::TdmOrvaneCurrent>(
        *connection_, db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
    dm_->tblEMCReceiverX12.FindKey({std::string("RIR1")});
    std::filesystem::create_directories(emc_folder_);
    ui_.SetAnswerYesToEverything(true);
  }

  // Runs "Send Primary Claims" or "Send Secondary Claims" and returns the
  // file prepared for sending.
  std::filesystem::path SendClaims(bool secondary) {
    db::ScriptedSelectionQuestions questions(ui_, clock_);
    base::ScriptedClaimFileDialog claim_file_dialog;
    base::ScriptedRebillDialog rebill_dialog(ui_);
    app::ClaimRunWindows windows{questions, claim_file_dialog, rebill_dialog};
    windows.remittance_tracker = [&] { return remittance::RunTrackerWithoutWindow(*dm_, ui_); };
    app::ClaimCommands commands(
        app::ClaimRunEnvironment{ui_, clock_, *dm_, "RIR1", "RIR1", emc_folder_, "RIR1.xmt"},
        std::move(windows));
    if (secondary) {
      commands.btnSecondaryClick();
    } else {
      commands.btnSendNowClick();
    }
    return commands.prepared().send_file;
  }

  testing::ScratchFolder folder_;
  testing::FixedClock clock_{testing::ClaimPractice::StartTime()};
  base::ScriptedUserInterface ui_;
  std::unique_ptr<db::Connection> connection_;
  db::DemoPracticeSummary summary_;
  std::unique_ptr<db::TdmOrvaneCurrent> dm_;
  const std::filesystem::path emc_folder_ = folder_.path() / "RIR1" / "EMC";
};

TEST_F(DemoClaimFileTest, PrimaryClaimFileIsSound) {
  ASSERT_EQ(summary_.primary_claims, kDemoClaims);
  const std::filesystem::path sent = SendClaims(false);
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  const std::vector<std::string> findings = testing::Check837File(sent);
  EXPECT_THAT(findings, IsEmpty()) << Joined(findings);
  const std::string file = testing::ReadFile(sent);
  EXPECT_GT(Count(file, "SBR*S*"), 0);  // crossover claims
  EXPECT_EQ(Count(file, "AMT*D*"), 0);
  for (const char* loop : {"NM1*DN*", "NM1*DQ*", "NM1*QB*", "NM1*LI*", "NM1*FA*", "NM1*77*",
                           "NM1*TL*", "PS1*"}) {
    EXPECT_GT(Count(file, loop), 0) << loop;
  }
}

TEST_F(DemoClaimFileTest, SecondaryClaimFileIsSoundAndBalances) {
  ASSERT_GT(summary_.secondary_claims, 0);
  const std::filesystem::path sent = SendClaims(true);
  ASSERT_FALSE(sent.empty()) << Joined(ui_.MessageTexts());
  const std::vector<std::string> findings = testing::Check837File(sent);
  EXPECT_THAT(findings, IsEmpty()) << Joined(findings);
  const std::string file = testing::ReadFile(sent);
  EXPECT_THAT(testing::CheckCobBalance(file), IsEmpty()) << Joined(testing::CheckCobBalance(file));
  // Every claim reports the first payer; received remittances give their
  // dates, made ones none; the lines carry the adjustments.
  const int claims = Count(file, "CLM*");
  EXPECT_GT(claims, 0);
  EXPECT_EQ(Count(file, "SBR*P*"), claims);
  EXPECT_EQ(Count(file, "AMT*D*"), claims);
  EXPECT_GT(Count(file, "DTP*573*"), 0);
  EXPECT_GT(Count(file, "CAS*PR*"), 0);
  EXPECT_GT(Count(file, "CAS*CO*"), 0);
  EXPECT_EQ(Count(file, "SVD*"), Count(file, "LX*"));
}

}  // namespace
}  // namespace emc::x12
