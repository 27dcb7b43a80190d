#include "app/claim_run.h"

#include <system_error>
#include <utility>

#include "base/host.h"
#include "app/startup.h"
#include "comm/mark_and_archive.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_builder.h"

namespace emc::app {

namespace {

std::string RunReceiverText(db::TdmOrvaneCurrent& dm, std::string_view field) {
  return dm.tblEMCReceiverX12.FieldByName(field).AsString();
}

}  // namespace

ClaimRunEnvironment ClaimRunEnvironmentOf(MainWindowState& state) {
  return ClaimRunEnvironment{state.host().ui,
                             state.host().clock,
                             state.practice(),
                             state.receiver_key(),
                             kReceiverCode,
                             state.folders().emc,
                             state.claims_file_name(),
                             state.command_line().MarkTheTest()};
}

ClaimCommands::ClaimCommands(ClaimRunEnvironment environment, ClaimRunWindows windows)
    : env_(std::move(environment)), windows_(std::move(windows)) {}

ClaimCommands::~ClaimCommands() = default;

void ClaimCommands::btnSendNowClick() { StartClaimRun(false); }

void ClaimCommands::StartClaimRun(bool secondary) {
  Guarded([&] { ClaimRun(secondary); });
}

void ClaimCommands::btnSecondaryClick() {
  Guarded([&] {
    // The tracker lists the secondary claims of the whole practice.
    db::Table& claims = env_.practice.tblClaim;
    claims.SetIndexName("PRIMARY");
    claims.CancelRange();
    claims.SetFilter("");
    claims.SetFiltered(false);
    const bool go_on = windows_.remittance_tracker();
    claims.SetIndexName("IDXRECEIVER1PROVIDER");
    if (go_on) ClaimRun(true);
  });
}

void ClaimCommands::RebillClaimsClick() {
  Guarded([&] { Rebill(); });
}

void ClaimCommands::Guarded(const std::function<void()>& command) {
  prepared_ = {};
  try {
    command();
  } catch (const base::EndProgram&) {
    throw;
  } catch (const std::exception& failure) {
    env_.ui.SetBusyCursor(false);
    env_.ui.Error(failure.what());
  }
}

void ClaimCommands::NewClaimFileDialog() {
  dialog_ = std::make_unique<base::TformANSIMain>();
  std::filesystem::create_directories(env_.emc_folder);
  env_.practice.tblEMCReceivers.FindKey({env_.receiver_key});
  if (RunReceiverText(env_.practice, "Dialing Suffix") == "AVAILITY" || !windows_.send_later) {
    dialog_->send_later_enabled = false;
  }
  env_.practice.tblCase.SetIndexName("PRIMARY");
}

bool ClaimCommands::Select(bool secondary) {
  const db::SelectionContext context{env_.ui, env_.clock, windows_.questions, env_.receiver_key,
                                     windows_.verification_report};
  const std::string program_prefix = RunReceiverText(env_.practice, "Program File").substr(0, 7);
  return db::SelectClaims(env_.practice, context, dialog_->rebill, secondary, program_prefix,
                          dialog_->rebill_days, stop_);
}

bool ClaimCommands::Build(bool secondary) {
  x12::TANSIFile file(secondary, env_.emc_folder);
  return x12::BuildClaimFile(
      file, x12::ClaimFileRun{env_.practice, env_.ui, env_.clock, *dialog_, env_.receiver_key});
}

void ClaimCommands::ClaimRun(bool secondary) {
  NewClaimFileDialog();
  if (!Select(secondary)) return;
  stop_ = false;
  if (!Build(secondary)) stop_ = true;
  const base::DialogResult result = windows_.claim_file_dialog.ShowClaimFileDialog(*dialog_);
  if (result != base::DialogResult::kOk || !dialog_->ClaimFileCreated) return;
  if (dialog_->SendLater) {
    dialog_->ClaimFileCreated = windows_.send_later();
    if (!dialog_->ClaimFileCreated) return;
    if (windows_.restore_main_window) windows_.restore_main_window();
  }
  SendClaimsFile(!secondary);
}

void ClaimCommands::Rebill() {
  base::TformRebill rebill;
  if (windows_.rebill_dialog.ShowRebillDialog(rebill) != base::DialogResult::kOk) return;
  NewClaimFileDialog();
  dialog_->rebill = true;
  dialog_->rebill_days = rebill.days;
  stop_ = true;
  const bool secondary = !rebill.primary;
  if (Select(secondary)) {
    stop_ = false;
    if (!Build(secondary)) stop_ = true;
  }
  if (stop_) return;
  if (windows_.claim_file_dialog.ShowClaimFileDialog(*dialog_) != base::DialogResult::kOk) return;
  if (dialog_->SendLater) {
    if (!windows_.send_later()) return;
    if (windows_.restore_main_window) windows_.restore_main_window();
  }
  SendClaimsFile(rebill.primary);
}

void ClaimCommands::SendClaimsFile(bool primary_claims) {
  prepared_ = comm::RenameClaimsFile(env_.emc_folder, env_.receiver_code, env_.practice.tblEMCReceiverX12);
  if (windows_.transmit) {
    windows_.transmit(primary_claims);
  } else {
    DeliverWithoutSession(primary_claims);
  }
}

void ClaimCommands::DeliverWithoutSession(bool primary_claims) {
  if (RunReceiverText(env_.practice, "Dialing Suffix") != "NOTRANSFER") return;
  comm::MarkAndArchiveSent(env_.practice,
                           comm::SentClaimsFile{env_.emc_folder.string(), env_.receiver_code,
                                                env_.claims_file_name, primary_claims,
                                                env_.mark_the_test});
  env_.ui.Information("Claims successfully created as " + prepared_.send_file.string());
}

}  // namespace emc::app
