#include "tests/support/demo_practice_files.h"

#include <string>
#include <utility>

#include "app/claim_run.h"
#include "base/scripted_claim_dialogs.h"
#include "practice_db/new_practice.h"
#include "practice_db/scripted_selection_questions.h"
#include "practice_db/security_settings.h"
#include "remittance/headless_tracker.h"

namespace emc::testing {

DemoPracticeFiles::DemoPracticeFiles(int claims, std::uint64_t seed) {
  connection_ = db::CreatePractice(folder_.Sub("practice"), db::SecuritySettings{});
  summary_ = db::FillDemoPractice(*connection_, {claims, seed});
  dm_ = std::make_unique<db::TdmOrvaneCurrent>(
      *connection_, db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
  dm_->tblEMCReceiverX12.FindKey({std::string("RIR1")});
  std::filesystem::create_directories(emc_folder_);
  ui_.SetAnswerYesToEverything(true);
}

std::filesystem::path DemoPracticeFiles::SendClaims(ClaimCommand command) {
  db::ScriptedSelectionQuestions questions(ui_, clock_);
  base::ScriptedClaimFileDialog claim_file_dialog;
  base::ScriptedRebillDialog rebill_dialog(ui_);
  rebill_dialog.SetDaysOld("30");
  app::ClaimRunWindows windows{questions, claim_file_dialog, rebill_dialog};
  windows.remittance_tracker = [&] { return remittance::RunTrackerWithoutWindow(*dm_, ui_); };
  app::ClaimCommands commands(
      app::ClaimRunEnvironment{ui_, clock_, *dm_, "RIR1", "RIR1", emc_folder_, "RIR1.xmt"},
      std::move(windows));
  switch (command) {
    case ClaimCommand::kPrimary: commands.btnSendNowClick(); break;
    case ClaimCommand::kSecondary: commands.btnSecondaryClick(); break;
    case ClaimCommand::kRebill: commands.RebillClaimsClick(); break;
  }
  return commands.prepared().send_file;
}

}  // namespace emc::testing
