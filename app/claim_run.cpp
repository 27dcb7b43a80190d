#include "app/claim_run.h"

#include <system_error>
#include <utility>

#include "app/run_leftovers.h"
#include "base/host.h"
#include "app/startup.h"
#include "comm/mark_and_archive.h"
#include "base/file_modes.h"
#include "practice_db/kill_point.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_builder.h"

namespace emc::app {

namespace {

std::string RunReceiverText(db::TdmOrvaneCurrent& dm, std::string_view field) {
  return dm.tblEMCReceiverX12.FieldByName(field).AsString();
}

std::string UnsentFileQuestion(const db::JournalRun& run) {
  return "Claim run " + std::to_string(run.run_number) + " made the claims file " +
         run.send_file +
         ", which has not been sent.\n"
         "Yes sends it now. No drops it and selects its claims again. "
         "Cancel keeps it for sending later.";
}

std::string UnmarkedRunQuestion(const db::JournalRun& run) {
  return "Claim run " + std::to_string(run.run_number) + " was sent as " + run.send_file +
         ", but " + std::to_string(run.lines - run.marked) +
         " of its " + std::to_string(run.lines) +
         " lines are not marked as billed yet.\nMark them now?";
}

std::string KeptFileMessage(const db::JournalRun& run) {
  return "The claims file of claim run " + std::to_string(run.run_number) + ", " + run.send_file +
         ", is kept for sending. No claims were selected.";
}

std::string WhatRemainsMessage(const db::JournalRun& run) {
  const std::string number = std::to_string(run.run_number);
  switch (run.state) {
    case db::RunState::kSent:
      return "Claim run " + number + " was sent; " +
             std::to_string(run.lines - run.marked) + " of its " +
             std::to_string(run.lines) +
             " lines are still to be marked as billed. The next claim run offers to mark them.";
    case db::RunState::kBuilt:
      return "Claim run " + number + " made " + run.send_file +
             ", which has not been sent. The next claim run offers to send it.";
    default: return "";
  }
}

// The lease of the command that runs: given back when the command ends,
// however it ends.
class HeldLease {
 public:
  HeldLease(db::Connection& connection, db::LeaseHolder holder)
      : connection_(connection), holder_(std::move(holder)) {}
  ~HeldLease() {
    try {
      db::ReleaseRunLease(connection_, holder_);
    } catch (const std::exception&) {
      // A lease that stays is taken over by the next run on this
      // workstation, which says so.
    }
  }
  HeldLease(const HeldLease&) = delete;
  HeldLease& operator=(const HeldLease&) = delete;

 private:
  db::Connection& connection_;
  db::LeaseHolder holder_;
};

}  // namespace

std::string RunInProgressMessage(const db::LeaseHolder& holder) {
  return "Another claim run is in progress for this practice: " + holder.Describe() +
         ".\nNothing was selected. Try again when that run has ended.";
}

std::string LeaseTakenOverMessage(const db::LeaseHolder& holder) {
  return "The claim run of " + holder.Describe() +
         " ended without finishing. This run takes its place.";
}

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

void ClaimCommands::btnSendNowClick() {
  Guarded([&] { RunHoldingLease([&] { ClaimRun(db::ClaimRunKind::Primary(env_.receiver_key)); }); });
}

void ClaimCommands::btnSecondaryClick() {
  Guarded([&] { RunHoldingLease([&] {
    // The tracker lists the secondary claims of the whole practice.
    db::Table& claims = env_.practice.tblClaim;
    claims.SetIndexName("PRIMARY");
    claims.CancelRange();
    claims.SetFilter("");
    claims.SetFiltered(false);
    const bool go_on = windows_.remittance_tracker();
    claims.SetIndexName("IDXRECEIVER1PROVIDER");
    if (go_on) ClaimRun(db::ClaimRunKind::Secondary(env_.receiver_key));
  }); });
}

void ClaimCommands::RebillClaimsClick() {
  Guarded([&] { RunHoldingLease([&] { Rebill(); }); });
}

void ClaimCommands::Guarded(const std::function<void()>& command) {
  prepared_ = {};
  failed_ = false;
  run_ = {};
  try {
    command();
  } catch (const base::EndProgram&) {
    journal_.reset();
    throw;
  } catch (const std::exception& failure) {
    failed_ = true;
    env_.ui.SetBusyCursor(false);
    env_.ui.Error(failure.what());
    ShowWhatRemains();
  }
  journal_.reset();
}

void ClaimCommands::ShowWhatRemains() {
  if (!journal_ || run_.id == 0) return;
  try {
    const std::optional<db::JournalRun> run = journal_->Find(run_.id);
    if (!run) return;
    const std::string remains = WhatRemainsMessage(*run);
    if (!remains.empty()) env_.ui.Information(remains);
  } catch (const std::exception&) {
    // The database that failed the run may fail this look too; the error
    // itself has been shown.
  }
}

void ClaimCommands::RunHoldingLease(const std::function<void()>& command) {
  db::Connection& connection = env_.practice.AdsConnection();
  const db::LeaseHolder me = db::ThisProcessAsHolder(env_.clock.Now());
  const db::LeaseAttempt attempt = db::TakeRunLease(connection, me);
  if (!attempt.taken) {
    failed_ = true;
    env_.ui.Error(RunInProgressMessage(*attempt.other));
    return;
  }
  HeldLease lease(connection, me);
  if (attempt.other) env_.ui.Information(LeaseTakenOverMessage(*attempt.other));
  base::MakeFoldersWithin(env_.emc_folder);
  RemoveRunLeftovers(env_.emc_folder);
  journal_.emplace(connection);
  if (!ResolveUnfinishedRun(*journal_)) return;
  try {
    command();
  } catch (...) {
    try {
      ReleaseUnusedRunNumber();
    } catch (const std::exception&) {
      // The next run gives the number back; the first error is the one shown.
    }
    throw;
  }
  ReleaseUnusedRunNumber();
}

bool ClaimCommands::ResolveUnfinishedRun(db::RunJournal& journal) {
  std::optional<db::JournalRun> run = journal.Unfinished();
  if (!run) return true;
  run_ = *run;
  switch (run->state) {
    case db::RunState::kSelected:
      // The run ended before its file was made: its number is free again.
      journal.Release(*run, env_.practice.tblEMCReceiverX12);
      run_ = {};
      return true;
    case db::RunState::kBuilt:
      // A no-dial mode's file was delivered when it was made.
      if (RunReceiverText(env_.practice, "Dialing Suffix") == "NOTRANSFER") {
        journal.RecordSent(run->id);
        run->state = db::RunState::kSent;
        return FinishSentRun(*run);
      }
      return ResolveUnsentFile(journal, *run);
    case db::RunState::kSent: return FinishSentRun(*run);
    case db::RunState::kMarked:
    case db::RunState::kDiscarded: break;
  }
  return true;
}

bool ClaimCommands::FinishSentRun(const db::JournalRun& run) {
  if (!env_.ui.AskYesNo(UnmarkedRunQuestion(run))) return false;
  MarkSentRun(run);
  run_ = {};
  return true;
}

void ClaimCommands::MarkSentRun(const db::JournalRun& run) {
  comm::SentClaimsFile sent{env_.emc_folder.string(), env_.receiver_code, env_.claims_file_name,
                            db::PolicySlotOfPayerMode(run.mode), env_.mark_the_test};
  sent.journal_run = run.id;
  comm::MarkAndArchiveSent(env_.practice, sent);
}

bool ClaimCommands::ResolveUnsentFile(db::RunJournal& journal, db::JournalRun& run) {
  UnsentFileChoice choice = UnsentFileChoice::kKeep;
  if (windows_.unsent_file) {
    choice = windows_.unsent_file(run);
  } else {
    switch (env_.ui.ShowMessage(base::MessageKind::kConfirmation, UnsentFileQuestion(run),
                                base::Buttons::kYesNoCancel)) {
      case base::Answer::kYes: choice = UnsentFileChoice::kSend; break;
      case base::Answer::kNo: choice = UnsentFileChoice::kDiscard; break;
      default: choice = UnsentFileChoice::kKeep; break;
    }
  }
  switch (choice) {
    case UnsentFileChoice::kDiscard: {
      journal.RecordDiscarded(run.id);
      std::error_code ignored;
      std::filesystem::remove(run.send_file, ignored);
      run_ = {};
      return true;
    }
    case UnsentFileChoice::kSend:
      prepared_ = {run.match_file, run.send_file};
      if (windows_.transmit) windows_.transmit(db::PolicySlotOfPayerMode(run.mode), run.id);
      return false;
    case UnsentFileChoice::kKeep:
      prepared_ = {run.match_file, run.send_file};
      env_.ui.Information(KeptFileMessage(run));
      return false;
  }
  return false;
}

void ClaimCommands::ReserveRunNumber(const db::ClaimRunKind& run) {
  db::Table& receiver = env_.practice.tblEMCReceiverX12;
  run_ = journal_->Reserve(receiver,
                           db::NextFilenameId(receiver.FieldByName("Filename ID").AsInteger()),
                           std::string(run.payer_mode()), env_.clock.Now());
}

void ClaimCommands::ReleaseUnusedRunNumber() {
  if (run_.id == 0 || run_.state != db::RunState::kSelected) return;
  journal_->Release(run_, env_.practice.tblEMCReceiverX12);
  run_ = {};
}

void ClaimCommands::NewClaimFileDialog() {
  dialog_ = std::make_unique<base::TformANSIMain>();
  base::MakeFoldersWithin(env_.emc_folder);
  env_.practice.tblEMCReceivers.FindKey({env_.receiver_key});
  if (RunReceiverText(env_.practice, "Dialing Suffix") == "AVAILITY" || !windows_.send_later) {
    dialog_->send_later_enabled = false;
  }
  env_.practice.tblCase.SetIndexName("PRIMARY");
}

bool ClaimCommands::Select(const db::ClaimRunKind& run) {
  const db::SelectionContext context{env_.ui, env_.clock, windows_.questions,
                                     windows_.verification_report};
  const std::string program_prefix = RunReceiverText(env_.practice, "Program File").substr(0, 7);
  const db::ClaimSelection selection =
      db::SelectClaims(env_.practice, context, run, program_prefix);
  base::ShowRunConditions(env_.ui, selection.conditions);
  if (selection.stop) stop_ = true;
  bool go_on = selection.selected;
  if (go_on && !db::OfferVerificationReport(env_.practice, context, selection.report)) {
    stop_ = true;
    go_on = false;
  }
  StepDone("selection");
  return go_on;
}

bool ClaimCommands::Build(const db::ClaimRunKind& run) {
  // The run takes its number as the build begins: the file's control
  // numbers are made of it.
  ReserveRunNumber(run);
  // The file's lines are remembered afresh: lines of an earlier build that
  // failed must not be marked with this one.
  env_.practice.BilledEntryList.clear();
  x12::TANSIFile file(env_.emc_folder);
  const x12::ClaimFileOutcome built = x12::BuildClaimFile(
      file, x12::ClaimFileRun{env_.practice, env_.ui, env_.clock, *dialog_, run});
  StepDone("build");
  base::ShowRunConditions(env_.ui, built.conditions);
  const base::RunConditions stops =
      x12::CheckBuiltClaimFile(file.MainFilePath(), built.claims, *dialog_);
  StepDone("check");
  base::ShowRunConditions(env_.ui, stops);
  db::KillPoint("build");
  return built.walked;
}

void ClaimCommands::ClaimRun(const db::ClaimRunKind& run) {
  NewClaimFileDialog();
  if (!Select(run)) return;
  stop_ = false;
  if (!Build(run)) stop_ = true;
  const base::DialogResult result = windows_.claim_file_dialog.ShowClaimFileDialog(*dialog_);
  if (result != base::DialogResult::kOk || !dialog_->ClaimFileCreated) return;
  if (dialog_->SendLater) {
    dialog_->ClaimFileCreated = windows_.send_later();
    if (!dialog_->ClaimFileCreated) return;
    if (windows_.restore_main_window) windows_.restore_main_window();
  }
  SendClaimsFile(run.billed);
}

void ClaimCommands::Rebill() {
  base::TformRebill rebill;
  if (windows_.rebill_dialog.ShowRebillDialog(rebill) != base::DialogResult::kOk) return;
  NewClaimFileDialog();
  dialog_->rebill = true;
  dialog_->rebill_days = rebill.days;
  stop_ = true;
  const db::ClaimRunKind run = db::ClaimRunKind::Rebill(
      rebill.primary ? db::PolicySlot::kFirst : db::PolicySlot::kSecond, rebill.days,
      env_.receiver_key);
  if (Select(run)) {
    stop_ = false;
    if (!Build(run)) stop_ = true;
  }
  if (stop_) return;
  if (windows_.claim_file_dialog.ShowClaimFileDialog(*dialog_) != base::DialogResult::kOk) return;
  if (dialog_->SendLater) {
    if (!windows_.send_later()) return;
    if (windows_.restore_main_window) windows_.restore_main_window();
  }
  SendClaimsFile(run.billed);
}

void ClaimCommands::SendClaimsFile(db::PolicySlot billed) {
  prepared_ = comm::RenameClaimsFile(env_.emc_folder, env_.receiver_code, env_.practice.tblEMCReceiverX12);
  // Without a session, a no-dial mode's file is delivered by being made.
  const bool delivered =
      !windows_.transmit && RunReceiverText(env_.practice, "Dialing Suffix") == "NOTRANSFER";
  journal_->RecordBuilt(run_, prepared_.match_file.string(), prepared_.send_file.string(),
                        env_.practice.BilledEntryList, delivered);
  StepDone("conversion");
  db::KillPoint("file");
  if (windows_.transmit) {
    windows_.transmit(billed, run_.id);
  } else {
    DeliverWithoutSession(billed);
  }
}

void ClaimCommands::DeliverWithoutSession(db::PolicySlot billed) {
  if (run_.state != db::RunState::kSent) return;
  comm::SentClaimsFile sent{env_.emc_folder.string(), env_.receiver_code, env_.claims_file_name,
                            billed, env_.mark_the_test};
  sent.journal_run = run_.id;
  comm::MarkAndArchiveSent(env_.practice, sent);
  StepDone("marks");
  env_.ui.Information("Claims successfully created as " + prepared_.send_file.string());
}

void ClaimCommands::StepDone(std::string_view step) const {
  if (windows_.step_done) windows_.step_done(step);
}

}  // namespace emc::app
