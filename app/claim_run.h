// The claim commands of the main window: "Se&nd Primary Claims", "&Send
// Secondary Claims" and "Re&bill Claims".
//
// Each runs the same road:
//
//   1. a new claim-file dialog (TformANSIMain) for the run;
//   2. the claim selection (db::SelectClaims): questions, filters, splits,
//      the verification report, the next "Filename ID";
//   3. the claim file builder (x12::BuildClaimFile) writes "ANSI.XMT";
//   4. the claim-file dialog: "Send Claims Now" or "Send Claims Later";
//   5. with "Later", the send-later window waits for the chosen moment;
//   6. RenameClaimsFile makes the match file and "RIR1.XMT";
//   7. the transmission session sends it.
//
// Cancelling the claim-file dialog (or the send-later window) ends the
// command and leaves the built "ANSI.XMT" in the EMC folder. The primary
// and secondary commands show the claim-file dialog after a failed build as
// well (it then says that no file was created); the rebill command does
// not.
//
// Windows that other parts of the program provide are plugged in through
// ClaimRunWindows. Without a transmission session the command ends once the
// file to send is made; for the no-dial mode "NOTRANSFER" (the receiver's
// "Dialing Suffix") the file is then final, so the claims are marked as
// billed and the person is told where the file is.
//
// One claim run at a time works on a practice: each command first takes
// the practice's run lease (db::TakeRunLease) and gives it back when it
// ends; while another run holds it, the command says who and ends without
// changing anything. Holding the lease, the command removes what an
// earlier run left in the EMC folder and looks at the run journal
// (db::RunJournal): a run that ended before its file was made gives its
// number back; a file that was sent but not all marked is marked (when the
// person agrees); a file that was made but not sent is sent, kept or
// dropped as the person chooses - its claims are never put into a second
// file while it may still be sent.
//
// A command never lets an error escape except base::EndProgram: a failure of
// the database or of a file is shown as an error message (with what the
// journal says is left to do) and ends the command, and failed() says so.

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/claim_file_dialog.h"
#include "base/platform.h"
#include "base/rebill_dialog.h"
#include "comm/rename_claims_file.h"
#include "practice_db/selection_questions.h"
#include "base/user_interface.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/claim_selection.h"
#include "practice_db/practice_data.h"
#include "practice_db/run_journal.h"
#include "practice_db/run_lease.h"

namespace emc::app {

class MainWindowState;

// Told to a command that finds another run holding the practice's lease.
std::string RunInProgressMessage(const db::LeaseHolder& holder);
// Told when the lease of a run that ended without giving it back is taken
// over.
std::string LeaseTakenOverMessage(const db::LeaseHolder& holder);

// What becomes of a claims file that an earlier run made and did not send.
enum class UnsentFileChoice {
  kSend,     // send it now (without a session: it stays the file to send)
  kDiscard,  // drop it; its claims are selected again
  kKeep,     // keep it as the file to send and end the command
};

// What the claim commands work on.
struct ClaimRunEnvironment {
  base::UserInterface& ui;
  base::Clock& clock;
  db::TdmOrvaneCurrent& practice;
  std::string receiver_key;           // the first command-line argument
  std::string receiver_code;          // "RIR1": names the file to send
  std::filesystem::path emc_folder;   // the receiver's EMC folder
  std::string claims_file_name;       // "RIR1.xmt", as the session names the sent file
  bool mark_the_test = false;         // the command line ends in "MarkTheTest"
};

// The environment of the main window's commands.
ClaimRunEnvironment ClaimRunEnvironmentOf(MainWindowState& state);

// The windows a claim command shows. The hooks below the dialogs belong to
// other parts of the program; each may be empty.
struct ClaimRunWindows {
  db::SelectionQuestionsDialog& questions;
  base::ClaimFileDialogView& claim_file_dialog;
  base::RebillDialogView& rebill_dialog;
  // The verification report the selection offers.
  db::ShowVerificationReport verification_report{};
  // The remittance tracker, shown before a secondary run; false when it
  // closed with Cancel. Required by the secondary command: the program shows
  // the tracking window, runs without windows its opening rules
  // (remittance/headless_tracker.h).
  std::function<bool()> remittance_tracker{};
  // The send-later window; true when the chosen moment has come. Without
  // it the claim-file dialog offers no "Send Claims Later".
  std::function<bool()> send_later{};
  // Brings the main window back to its normal size after the wait.
  std::function<void()> restore_main_window{};
  // The transmission session for the file just prepared, a claims session
  // (not a report download), with the policy whose payer the file bills. Once the receiver has
  // the file, the session records it (db::RunJournal::RecordSent with
  // ClaimCommands::journal_run()) and marks it through
  // comm::MarkAndArchiveSent with that journal run.
  std::function<void(db::PolicySlot billed, std::int64_t journal_run)> transmit{};
  // The choice for a file an earlier run made and did not send. Without
  // it the person is asked (Yes sends, No drops, Cancel keeps).
  std::function<UnsentFileChoice(const db::JournalRun&)> unsent_file{};
  // Told as each step of a run ends, for timings: "selection" (the
  // questions, the split and the verification report), "build", "check",
  // "conversion" (the file to send and its match file, recorded in the
  // journal), "marks" (a no-dial mode's billing marks).
  std::function<void(std::string_view step)> step_done{};
};

class ClaimCommands {
 public:
  ClaimCommands(ClaimRunEnvironment environment, ClaimRunWindows windows);
  ~ClaimCommands();
  ClaimCommands(const ClaimCommands&) = delete;
  ClaimCommands& operator=(const ClaimCommands&) = delete;

  // "Se&nd Primary Claims".
  void btnSendNowClick();
  // "&Send Secondary Claims": the remittance tracker over every claim, then
  // a secondary run.
  void btnSecondaryClick();
  // "Re&bill Claims": the rebill dialog, then a rebill run of the chosen
  // payer.
  void RebillClaimsClick();

  // The claim-file dialog of the last run; it lives until the next run.
  // nullptr before the first.
  const base::TformANSIMain* claim_file_dialog() const { return dialog_.get(); }
  // The run's stop flag: set when the selection or the build stopped it.
  bool stop() const { return stop_; }
  // The files the last command prepared for sending (empty paths when it
  // prepared none).
  const comm::PreparedClaimsFile& prepared() const { return prepared_; }
  // The run journal's record of the file prepared (0 when none).
  std::int64_t journal_run() const { return run_.id; }
  // The last command ended on an error, or found the practice busy.
  bool failed() const { return failed_; }

 private:
  // Runs `command` holding the lease after the journal's unfinished run is
  // dealt with.
  void RunHoldingLease(const std::function<void()>& command);
  bool ResolveUnfinishedRun(db::RunJournal& journal);
  bool FinishSentRun(const db::JournalRun& run);
  bool ResolveUnsentFile(db::RunJournal& journal, db::JournalRun& run);
  void MarkSentRun(const db::JournalRun& run);
  void ReserveRunNumber(const db::ClaimRunKind& run);
  void ReleaseUnusedRunNumber();
  void ShowWhatRemains();
  void NewClaimFileDialog();
  bool Select(const db::ClaimRunKind& run);
  bool Build(const db::ClaimRunKind& run);
  void ClaimRun(const db::ClaimRunKind& run);
  void Rebill();
  void SendClaimsFile(db::PolicySlot billed);
  void DeliverWithoutSession(db::PolicySlot billed);
  // Runs a command; shows a failure as an error message.
  void Guarded(const std::function<void()>& command);
  void StepDone(std::string_view step) const;

  ClaimRunEnvironment env_;
  ClaimRunWindows windows_;
  std::unique_ptr<base::TformANSIMain> dialog_;
  bool stop_ = false;
  bool failed_ = false;
  comm::PreparedClaimsFile prepared_;
  std::optional<db::RunJournal> journal_;  // while a command runs
  db::JournalRun run_;                     // the command's run (id 0 before it has a number)
};

}  // namespace emc::app
