// One modem session with the practice's EMC receiver: dial its data line,
// log on to its bulletin board, then upload the prepared claim file and
// fetch the report, or fetch the waiting reports, or fetch remittance files.
//
// TransmitEMC (transmit_emc.h) creates one session per attempt. A session
// runs on the thread of its event loop, which is also the one clock of its
// pauses and time-outs: a loop with a speed factor runs a whole session in a
// fraction of its nominal time. The window only shows the session's state
// (SessionView) and calls Abort, SetRecording back.
//
// The dialogue with the board is written as straight scripts of four
// primitives: WaitForText, WaitForAnyText, SendText and WaitALittle. A text
// wait that times out ends the session itself: the modem is reset and the
// one message that fits the session's phase is shown. "&Abort", a lost
// carrier and a modem error stop the running script at its next primitive,
// whatever the session is doing: nothing is sent to the board after them
// but the modem's reset. What the board shows
// waits for the next text wait however early it comes, up to the session's
// next command: text from before a command answers nothing after it, and
// screen text never reaches a protocol program.
//
// Every file named here lies in the EMC folder. "RECORD.LOG" there is the
// session log: the text the line received and what was sent, passwords
// masked; the protocols' frames are left out of it and of the terminal.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "base/user_interface.h"
#include "comm/dialer.h"
#include "comm/event_loop.h"
#include "comm/file_transfer.h"
#include "comm/hayes_modem.h"
#include "comm/serial_line.h"
#include "comm/session_view.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"

namespace emc::comm {

enum class SessionMode { kClaims, kReports, kRemittance };

// What a session works with besides its line. The hooks belong to other
// parts of the program and may be empty.
struct SessionEnvironment {
  base::UserInterface& ui;
  base::Registry& registry;            // the port devices (port_names.h)
  db::TdmOrvaneCurrent& practice;     // tblEMCReceiverX12: the receiver record
  std::string receiver_key;           // the first command-line argument
  std::string receiver_code;          // "RIR1"
  std::string emc_folder;
  bool mark_the_test = false;         // the command line ends in "MarkTheTest"
  // The claim run's journal record of the file to send (0: none): the
  // marks after a delivered upload go on from what it says and record it.
  std::int64_t journal_run = 0;
  ProtocolPrograms programs{};

  // The password dialog of the password change ("Password Dialog"): the new
  // password, or nullopt when cancelled (the old one is then sent again, as
  // the board asks twice). Empty where nobody can be asked (a run without
  // windows that was given no new password): the log-on then stops with a
  // message instead of sending the old password as a new one.
  std::function<std::optional<std::string>()> ask_new_password{};
  // Moves the reports of the previous session aside before this one
  // fetches new ones.
  std::function<void()> rotate_report_files{};
  // Files "ANSI1.RPT" .. "ANSI<count>.RPT" (base path EMC folder + "/ANSI");
  // returns the number of reports filed.
  std::function<int(const std::string& base_path, int count)> file_received_reports{};
  // Opens a text file and returns when the person has closed it.
  std::function<void(const std::string& path)> view_file_and_wait{};
  // The claim file has been delivered (or made final for a no-dial mode),
  // after its billing marks.
  std::function<void()> claims_delivered{};
  // Opens the line of a port device; by default SerialLine::Open.
  std::function<std::unique_ptr<SerialLine>(const std::string& device, const LineSettings&,
                                            EventLoop&, std::string* error)>
      open_line{};
};

// The outcome of one session window.
enum class WindowResult { kNone, kOk, kCancel };

struct SessionOutcome {
  WindowResult result = WindowResult::kNone;
  bool claims_sent = false;
  bool end_program = false;  // the session asks the program to end
  // The session did all it was started for: it reached its normal end with
  // every file received, or the board said nothing waits.
  bool finished = false;
};

// The session flags (SessionState).
struct SessionState {
  bool logging_in = false;
  bool transferring = false;
  bool awaiting_report = false;
  bool report_mode = false;
  bool remittance_mode = false;
  bool uploading = false;
  bool downloading = false;
  bool multiple_reports = false;
  bool claims_sent = false;
  bool report_received = false;
  bool sent_without_report = false;
  bool activity_only = false;
  int report_count = 0;
  int failed_downloads = 0;
  int match_index = 0;
  std::string html_files;
  std::string pdf_files;
  db::PolicySlot billed = db::PolicySlot::kFirst;
  std::string dial_string;
};

class TransmissionSession {
 public:
  // `failed_downloads` carries the count over from earlier attempts.
  TransmissionSession(SessionEnvironment& env, EventLoop& loop, SessionView& view, SessionMode mode,
                      db::PolicySlot billed, std::string claims_file_name, int failed_downloads);
  ~TransmissionSession();
  TransmissionSession(const TransmissionSession&) = delete;
  TransmissionSession& operator=(const TransmissionSession&) = delete;

  // Resets the state, prepares the session log and carries out the no-dial
  // modes "AVAILITY" and "NOTRANSFER". True when a no-dial mode has dealt
  // with the session (no window, no dialling).
  bool PrepareSession();

  // Configures line, modem and protocol from the receiver record. False
  // after its message ("Could not find ..."); throws std::runtime_error for
  // a port text that is no number.
  bool Configure();

  // Shows the window and runs the session to its end.
  SessionOutcome Run();

  // The window's buttons. Abort is ignored (false) while the modem resets and
  // once the session is logging off; the view may say why.
  bool Abort();
  void SetRecording(bool on);
  bool recording() const { return recording_; }
  bool resetting() const { return resetting_; }
  // Whether "&Abort" would be heard now.
  bool abortable() const;

  const SessionState& state() const { return state_; }
  const std::string& attempts_text() const { return attempts_text_; }

  // The primitives of the scripts. The text waits answer "failed".
  bool WaitForText(std::string_view text, int units, std::string_view reply);
  bool WaitForAnyText(std::string_view texts, int units, std::string_view reply);
  void SendText(std::string_view text, Secrecy secrecy = Secrecy::kPlain);
  void WaitALittle(int seconds);

 private:
  class Capture;

  // Why a session stops before its end; the first reason wins.
  enum class StopReason { kNone, kAbort, kCarrierLost, kModemError };
  // Thrown by the primitives once a stop is requested: unwinds the running
  // script to Run, which finishes the stop (FinishStop).
  struct Stopped {};
  void RequestStop(StopReason reason);
  void CheckStop() const;
  void FinishStop();

  // Dialling and the connected steps.
  void Dial();
  void Connected();
  // The transfers: each start returns at once, the finish is handled when
  // the loop reports it.
  void StartSending();
  void StartReceiving();
  void DropScreenText();
  void RunTransfers();
  void TransferFinished(int code);
  void AcceptFile(std::string& name, bool& accept);

  // The receiver's scripts.
  void LoginScript();
  bool ChangePassword();
  void AfterUploadScript();
  void ReportMenuScript();
  void RemittanceMenuScript();
  bool MenuChoice(int units);
  void NextFileScript();
  void DownloadSetUp();
  void RotateActivity();
  void SetProtocol();
  std::string ModeCommand() const;

  // Steps called by the scripts and the transfer ends.
  void AfterUpload();
  void StartReportWait();
  void StartRemittanceWait();
  void NextReport();
  void FinishAfterSend();
  void FinishDownload();
  void CommonTail(bool offer_no_reports_notice);
  void DownloadProblems();
  void MarkAndArchive();
  void CloseModem();
  void CloseWindow(WindowResult result);
  void OfferSessionLog();
  void FailedWait();
  void AbortNow();
  void ModemFailed();
  void KeepNewPassword();

  bool Wait(std::string_view texts, bool alternatives, int units, std::string_view reply);
  void ShowStatus(std::string_view text);
  void StepProgress();
  void FillProgress();
  std::string ReceiverText(std::string_view field) const;
  std::string EmcPath(std::string_view name) const;

  SessionEnvironment& env_;
  EventLoop& loop_;
  SessionView& view_;
  SessionMode mode_;
  std::string claims_file_name_;
  SessionState state_;

  bool aborted_ = false;
  bool abort_pending_ = false;
  StopReason stop_ = StopReason::kNone;
  bool connected_ = false;
  // Logging off after the last file: the session's own end runs to its
  // close, whatever is pressed meanwhile.
  bool ending_ = false;
  bool archived_ = false;  // MarkAndArchive ran: a sent file is archived once
  int failed_downloads_before_ = 0;
  bool recording_ = false;
  bool resetting_ = false;
  bool window_open_ = false;
  bool closed_ = false;
  SessionOutcome outcome_;
  int progress_ = 0;
  std::string attempts_text_ = "99";
  int attempts_ = 99;
  std::string new_password_;  // chosen in the password change, kept once accepted

  LineSettings line_settings_;
  int port_number_ = 2;
  Protocol protocol_ = Protocol::kZmodem;
  ModemCommands modem_commands_;
  std::unique_ptr<SerialLine> line_;
  std::unique_ptr<HayesModem> modem_;
  std::unique_ptr<Dialer> dialer_;
  std::unique_ptr<FileTransfer> transfer_;
  std::unique_ptr<Capture> capture_;
  std::optional<int> finished_code_;
  bool transfer_started_ = false;
};

}  // namespace emc::comm
