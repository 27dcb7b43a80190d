#include "comm/transmission_session.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "base/ascii_text.h"
#include "base/file_lookup.h"
#include "comm/mark_and_archive.h"
#include "comm/port_names.h"
#include "comm/protocol_frames.h"
#include "comm/received_name.h"
#include "comm/session_settings.h"
#include "comm/text_wait.h"

namespace emc::comm {

namespace {

namespace fs = std::filesystem;
using base::Buttons;
using base::MessageKind;

constexpr char kSessionLogName[] = "RECORD.LOG";
constexpr char kAvailitySuffix[] = "AVAILITY";
constexpr char kNoTransferSuffix[] = "NOTRANSFER";
constexpr char kAskViewLog[] = "Do you want to view the session log file?";
constexpr char kNoNewReports[] = "No new reports to download.";
constexpr char kDialToneMessage[] =
    "The modem is not getting a dial tone.  Check your settings for correct COM port.  Also check "
    "your modem to make sure it is properly connected and the power is on.";
constexpr char kModemErrorMessage[] =
    "A modem error has occured.  Check your settings for correct COM port.  Also check your modem "
    "to make sure it is properly connected and the power is on.";

// A text wait longer than this many units is waited in rounds of this many,
// so that "&Abort" is seen within one round.
constexpr int kUnitsPerRound = 5;
constexpr long long kTicksPerUnit = 9;
constexpr int kProgressMaximum = 100;
constexpr int kProgressStep = 5;
constexpr int kHangUpAttempts = 6;

bool ExtensionIs(const std::string& name, std::initializer_list<std::string_view> extensions) {
  const std::string upper = base::UpperCaseAscii(fs::path(name).extension().string());
  for (std::string_view extension : extensions) {
    if (upper == extension) return true;
  }
  return false;
}

void Append(std::string& list, const std::string& path) {
  if (!list.empty()) list += ", ";
  list += path;
}

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

void RenameFile(const std::string& from, const std::string& to) {
  std::error_code ignored;
  if (fs::exists(from, ignored)) fs::rename(from, to, ignored);
}

}  // namespace

// The terminal panel and its capture into the session log. Both see the
// line's traffic through the line's recorder, so a secret text reaches them
// only as the mask, and both show text only: the protocols' frames are left
// out, and a note says where a transfer ran.
class TransmissionSession::Capture : public LineRecorder {
 public:
  Capture(SessionView& view, std::string path) : view_(view), path_(std::move(path)) {}
  ~Capture() override { SetOn(false); }

  void SetOn(bool on) {
    if (on == (file_ != nullptr)) return;
    if (on) {
      // The first capture of a session starts the log afresh; switching it
      // on again later adds to it.
      file_ = std::fopen(path_.c_str(), started_ ? "ab" : "wb");
      started_ = true;
    } else {
      std::fclose(file_);
      file_ = nullptr;
    }
  }
  bool on() const { return file_ != nullptr; }

  void Sent(std::string_view text) override { Show(text); }
  void Received(std::string_view text) override { Show(terminal_text_.Take(text)); }
  void TransferStarted(Protocol protocol, bool sending) {
    Show(std::string("\r\n[") + (protocol == Protocol::kKermit ? "Kermit" : "Zmodem") +
         (sending ? " upload" : " download") + ": its protocol frames are not shown]\r\n");
  }

 private:
  void Show(std::string_view text) {
    view_.ShowTerminalText(text);
    if (file_) {
      std::fwrite(text.data(), 1, text.size(), file_);
      std::fflush(file_);
    }
  }

  SessionView& view_;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool started_ = false;
  TerminalText terminal_text_;
};

TransmissionSession::TransmissionSession(SessionEnvironment& env, EventLoop& loop, SessionView& view,
                                         SessionMode mode, db::PolicySlot billed,
                                         std::string claims_file_name, int failed_downloads)
    : env_(env), loop_(loop), view_(view), mode_(mode), claims_file_name_(std::move(claims_file_name)) {
  state_.billed = billed;
  state_.failed_downloads = failed_downloads;
  failed_downloads_before_ = failed_downloads;
  state_.report_mode = mode == SessionMode::kReports;
  state_.remittance_mode = mode == SessionMode::kRemittance;
}

TransmissionSession::~TransmissionSession() {
  // The modem, terminal and port go before the window.
  transfer_.reset();
  dialer_.reset();
  modem_.reset();
  if (line_) line_->set_recorder(nullptr);
  line_.reset();
  capture_.reset();
}

std::string TransmissionSession::ReceiverText(std::string_view field) const {
  return env_.practice.tblEMCReceiverX12.FieldByName(field).AsString();
}

std::string TransmissionSession::EmcPath(std::string_view name) const {
  return (fs::path(env_.emc_folder) / std::string(name)).string();
}

// ---------------------------------------------------------------------------
// Preparation and configuration

bool TransmissionSession::PrepareSession() {
  capture_ = std::make_unique<Capture>(view_, EmcPath(kSessionLogName));
  recording_ = false;
  const SessionState kept = state_;
  state_ = SessionState{};
  state_.report_mode = kept.report_mode;
  state_.remittance_mode = kept.remittance_mode;
  state_.billed = kept.billed;
  state_.activity_only = kept.activity_only;
  state_.match_index = kept.match_index;
  state_.failed_downloads = kept.failed_downloads;

  const std::string suffix = ReceiverText("Dialing Suffix");
  if (suffix == kAvailitySuffix) {
    // The file this run made is the one to deliver; without it there is
    // nothing to mark.
    const auto made = base::FindFileAnyCase(env_.emc_folder, claims_file_name_);
    if (!made) {
      env_.ui.Error("No claim file was found to create as " + EmcPath("AVAILITY.XMT") +
                    "; no claims were marked as sent.");
      return true;
    }
    RemoveFile(EmcPath("AVAILITY.XMT"));
    RenameFile(made->string(), EmcPath("AVAILITY.XMT"));
    state_.claims_sent = true;
    MarkAndArchive();
    env_.ui.Information("Claims successfully created as " + EmcPath("AVAILITY.XMT"));
    return true;
  }
  if (suffix == kNoTransferSuffix) {
    const auto made = base::FindFileAnyCase(env_.emc_folder, claims_file_name_);
    if (!made) {
      env_.ui.Error("No claim file was found as " + EmcPath(claims_file_name_) +
                    "; no claims were marked as sent.");
      return true;
    }
    state_.claims_sent = true;
    MarkAndArchive();
    env_.ui.Information("Claims successfully created as " + EmcPath(claims_file_name_));
    return true;
  }
  return false;
}

bool TransmissionSession::Configure() {
  db::Table& receiver = env_.practice.tblEMCReceiverX12;
  if (env_.receiver_key.empty() || !receiver.active() ||
      !receiver.FindKey({db::Value{env_.receiver_key}})) {
    env_.ui.Error("Could not find receiver information, transfer halted.");
    return false;
  }
  const std::string serial_port = ReceiverText("Serial Port");
  const std::string baud_rate = ReceiverText("Baud Rate");
  if (serial_port.size() < 4 || baud_rate.empty()) {
    env_.ui.Error("Could not find modem settings, transfer halted.");
    return false;
  }
  const std::optional<int> port = PortNumberOf(serial_port);
  if (!port) throw std::runtime_error("'" + serial_port + "' is not a valid port name");
  port_number_ = *port;
  line_settings_.baud = BaudRateOf(baud_rate, line_settings_.baud);
  line_settings_.data_bits = IntegerOf(ReceiverText("Data Bits"), line_settings_.data_bits);
  line_settings_.parity = ParityOf(ReceiverText("Parity"), line_settings_.parity);
  line_settings_.stop_bits = IntegerOf(ReceiverText("Stop Bits"), line_settings_.stop_bits);
  protocol_ = ProtocolOf(ReceiverText("File Transmit Protocol"));

  state_.dial_string =
      ReceiverText("Dialing Prefix") + ReceiverText("Data Phone") + ReceiverText("Dialing Suffix");
  if (auto init = InitCommandOf(ReceiverText("Modem Initialization"))) modem_commands_.init = *init;
  const std::string attempts = ReceiverText("Repeated Dialing Attempts");
  attempts_text_ = AttemptsTextOf(attempts);
  attempts_ = DialAttemptsOf(attempts);
  return true;
}

// ---------------------------------------------------------------------------
// The window, dialling and the connected steps

SessionOutcome TransmissionSession::Run() {
  const std::string device = DevicePathForPort(port_number_, env_.registry);
  std::string error;
  line_ = env_.open_line ? env_.open_line(device, line_settings_, loop_, &error)
                         : SerialLine::Open(device, line_settings_, loop_, &error);
  if (!line_) throw std::runtime_error(error);
  line_->set_recorder(capture_.get());
  modem_ = std::make_unique<HayesModem>(*line_, loop_, modem_commands_);
  dialer_ = std::make_unique<Dialer>(*modem_, loop_);
  transfer_ = std::make_unique<FileTransfer>(*line_, loop_, env_.programs);
  transfer_->set_protocol(protocol_);
  transfer_->set_destination_folder(env_.emc_folder);
  transfer_->on_accept_file = [this](std::string& name, bool& accept) { AcceptFile(name, accept); };
  transfer_->on_progress = [this](const TransferProgress& progress) { view_.ShowTransfer(progress); };
  transfer_->on_error = [this](int code, const std::string&) {
    env_.ui.Error("A protocol error has occurred.  Error Code: " + std::to_string(code));
  };
  transfer_->on_finished = [this](int code) { finished_code_ = code; };
  // Once connected, a dropped line or a failing modem ends the session at
  // once rather than after the time-out of whatever waits.
  modem_->on_carrier_lost = [this] { RequestStop(StopReason::kCarrierLost); };
  modem_->on_error = [this](std::string_view) {
    if (connected_) RequestStop(StopReason::kModemError);
  };

  window_open_ = true;
  view_.Opened(*this);
  view_.ShowAttemptsLeft(attempts_text_);
  try {
    Dial();
    RunTransfers();
  } catch (const Stopped&) {
    FinishStop();
  }
  if (!closed_) CloseWindow(outcome_.result == WindowResult::kNone ? WindowResult::kCancel
                                                                   : outcome_.result);
  outcome_.claims_sent = state_.claims_sent;
  return outcome_;
}

void TransmissionSession::Dial() {
  aborted_ = false;
  abort_pending_ = false;
  ShowStatus("Dialing " + state_.dial_string);
  view_.ShowLights(StatusLights{false, false, false, true, true});
  dialer_->on_retry_start = [this](int attempts_left) {
    ShowStatus("Dialing " + state_.dial_string);
    view_.ShowAttemptsLeft(std::to_string(attempts_left - 1));
  };
  // Why an attempt failed stays on the status line for the first second of
  // the count-down, so that the person sees it before the seconds run.
  auto failure_shown = std::make_shared<bool>(false);
  const auto show_failure = [this, failure_shown](std::string_view why) {
    ShowStatus(why);
    *failure_shown = true;
  };
  dialer_->on_retry_count = [this, failure_shown](int seconds) {
    if (std::exchange(*failure_shown, false)) return;
    ShowStatus(std::to_string(seconds) + " secs until next attempt.");
  };
  dialer_->on_retry_end = [this] { ShowStatus("Dialing " + state_.dial_string); };
  dialer_->on_busy = [show_failure] { show_failure("Busy"); };
  dialer_->on_attempt_failed = [show_failure](DialOutcome outcome) {
    show_failure(outcome == DialOutcome::kNoAnswer ? "No Answer"
                 : outcome == DialOutcome::kVoice  ? "Voice"
                                                   : "No Carrier");
  };

  DialerSettings settings;
  settings.number = state_.dial_string;
  settings.max_attempts = attempts_;
  switch (dialer_->Dial(settings)) {
    case DialerOutcome::kConnected:
      view_.ShowLights(StatusLights{true, true, true, true, true});
      Connected();
      return;
    case DialerOutcome::kNoDialTone:
      env_.ui.Error(kDialToneMessage);
      outcome_.end_program = true;
      CloseWindow(WindowResult::kNone);
      return;
    case DialerOutcome::kModemError:
      env_.ui.Error(kModemErrorMessage);
      outcome_.end_program = true;
      CloseWindow(WindowResult::kNone);
      return;
    case DialerOutcome::kTooManyAttempts:
      env_.ui.ShowMessage(MessageKind::kWarning, "Maximum attempts exceeded, please try again.",
                          Buttons::kOk);
      CloseModem();
      ShowStatus("Failed");
      view_.ShowAttemptsLeft("0");
      if (view_.WaitsForAbort()) loop_.RunUntil([this] { return stop_ != StopReason::kNone; });
      AbortNow();
      return;
    case DialerOutcome::kCancelled:
      CheckStop();  // "&Abort" during the dialling
      return;
  }
}

void TransmissionSession::Connected() {
  modem_->WaitUntilIdle();
  connected_ = true;
  ShowStatus("Connected");
  StepProgress();
  WaitALittle(3);
  StepProgress();
  state_.logging_in = true;
  ShowStatus("Logging in");
  StepProgress();
  CheckStop();
  if (env_.rotate_report_files) env_.rotate_report_files();
  LoginScript();
}

// ---------------------------------------------------------------------------
// Transfers

void TransmissionSession::StartSending() {
  CheckStop();
  DropScreenText();
  capture_->TransferStarted(transfer_->protocol(), /*sending=*/true);
  view_.TransferStarted(transfer_->protocol(), /*sending=*/true);
  finished_code_.reset();
  transfer_started_ = true;
  transfer_->StartSending();
}

void TransmissionSession::StartReceiving() {
  CheckStop();
  DropScreenText();
  capture_->TransferStarted(transfer_->protocol(), /*sending=*/false);
  view_.TransferStarted(transfer_->protocol(), /*sending=*/false);
  finished_code_.reset();
  transfer_started_ = true;
  transfer_->StartReceiving();
}

// What the board showed around its announcement has been on the terminal;
// the protocol program gets only what its peer program sent, and of a
// Kermit sender's repeated first packet only the last.
void TransmissionSession::DropScreenText() {
  line_->DiscardInput(StaleInputLength(line_->PendingInput(), transfer_->protocol()));
}

void TransmissionSession::RunTransfers() {
  // A finished transfer may start the next one (NextReport); the series
  // ends when a finish starts none.
  while (transfer_started_ && !closed_) {
    loop_.RunUntil([this] { return finished_code_.has_value() || stop_ != StopReason::kNone; });
    if (!finished_code_ && stop_ == StopReason::kCarrierLost) {
      // The protocol gives up on a lost carrier; its finish tells the rest.
      transfer_->Cancel(kCarrierLost);
      loop_.RunUntil([this] { return finished_code_.has_value(); });
    }
    if (!finished_code_) throw Stopped{};
    transfer_started_ = false;
    const int code = *finished_code_;
    finished_code_.reset();
    view_.TransferEnded(code);
    TransferFinished(code);
  }
}

void TransmissionSession::TransferFinished(int code) {
  const std::string code_text = std::to_string(code);
  if (state_.uploading) {
    if (code == 0) {
      state_.claims_sent = true;
      AfterUpload();
    } else {
      env_.ui.Error("Transfer Failed, please try again.  Error Code: " + code_text);
      abort_pending_ = true;
      CloseModem();
    }
  } else if (state_.downloading && state_.multiple_reports) {
    if (code == 0) {
      state_.report_received = true;
      if (state_.activity_only) {
        FinishDownload();
      } else {
        NextReport();
      }
    } else {
      ++state_.failed_downloads;
      env_.ui.Error("Did not receive the report.  Error Code: " + code_text);
      FinishDownload();
    }
  } else if (state_.downloading && state_.awaiting_report) {
    if (code == 0) {
      state_.report_received = true;
      FinishAfterSend();
    } else {
      env_.ui.Error("Claims file successfully sent.  Did not receive the report.  Error code: " +
                    code_text);
      state_.sent_without_report = true;
      MarkAndArchive();
      abort_pending_ = true;
      CloseModem();
    }
  }
}

void TransmissionSession::AcceptFile(std::string& name, bool& accept) {
  accept = true;
  const std::string own = LastNameComponent(name);
  std::string stored;
  if (IsSafeReceivedName(own) && ExtensionIs(own, {".HTM", ".HTML"})) {
    stored = EmcPath(own);
    Append(state_.html_files, stored);
  } else if (IsSafeReceivedName(own) && ExtensionIs(own, {".PDF"})) {
    stored = EmcPath(own);
    Append(state_.pdf_files, stored);
  } else if (state_.activity_only) {
    stored = EmcPath("ACTIVITY.TXT");
    RemoveFile(stored);
  } else {
    ++state_.report_count;
    stored = EmcPath("ANSI" + std::to_string(state_.report_count) + ".RPT");
    RemoveFile(stored);
  }
  if (stored.size() > 255) stored.resize(255);
  // The transfer stores a bare name in its destination folder, the EMC
  // folder, however that folder is written (a relative one included).
  name = fs::path(stored).filename().string();
}

// ---------------------------------------------------------------------------
// Session steps

void TransmissionSession::AfterUpload() {
  state_.logging_in = false;
  state_.uploading = false;
  state_.transferring = false;
  state_.awaiting_report = true;
  ShowStatus("Awaiting Completion");
  if (env_.claims_delivered) env_.claims_delivered();
  if (!aborted_) AfterUploadScript();
}

void TransmissionSession::StartReportWait() {
  state_.logging_in = false;
  ShowStatus("Waiting For Report");
  if (!aborted_) ReportMenuScript();
}

void TransmissionSession::StartRemittanceWait() {
  state_.logging_in = false;
  if (!aborted_) RemittanceMenuScript();
}

void TransmissionSession::NextReport() {
  state_.logging_in = false;
  state_.uploading = false;
  state_.transferring = false;
  if (!aborted_) NextFileScript();
}

void TransmissionSession::DownloadProblems() {
  if (state_.failed_downloads > 0) {
    env_.ui.ShowMessage(MessageKind::kPlain,
                        "There was a problem downloading " +
                            std::to_string(state_.failed_downloads) +
                            " file(s).  Try \"Receive Reports\" again.",
                        Buttons::kOk);
  } else if (state_.report_count == 0) {
    env_.ui.Information(kNoNewReports);
  }
}

void TransmissionSession::FinishAfterSend() {
  if (aborted_) return;
  ending_ = true;
  StepProgress();
  ShowStatus("Logging Off");
  CloseModem();
  outcome_.result = WindowResult::kOk;
  env_.ui.Information("Claim file successfully transferred.");
  DownloadProblems();
  if (state_.claims_sent) MarkAndArchive();
  CommonTail(false);
}

void TransmissionSession::FinishDownload() {
  ending_ = true;
  if (!aborted_) {
    StepProgress();
    ShowStatus("Logging Off");
    CloseModem();
    outcome_.result = WindowResult::kOk;
    if (state_.report_count == 1 && state_.activity_only) env_.ui.Information(kNoNewReports);
    DownloadProblems();
    if (state_.claims_sent) MarkAndArchive();
  }
  FillProgress();
  WaitALittle(2);
  CommonTail(state_.report_mode);
}

void TransmissionSession::CommonTail(bool offer_no_reports_notice) {
  if (!state_.html_files.empty()) {
    env_.ui.Information(
        "HTML files have been downloaded and need to be viewed with another program.  The files "
        "are: " +
        state_.html_files);
  }
  if (!state_.pdf_files.empty()) {
    env_.ui.Information(
        "PDF files have been downloaded and need to be viewed with another program.  The files "
        "are: " +
        state_.pdf_files);
  }
  int filed = 0;
  if (state_.report_received && state_.report_count > 0) {
    ShowStatus("Renaming Reports");
    if (env_.file_received_reports) {
      filed = env_.file_received_reports(EmcPath("ANSI"), state_.report_count);
    }
    if (offer_no_reports_notice && filed == 0) {
      env_.ui.Information(
          "There are no reports to download at this time. Please try again later.");
    }
  }
  OfferSessionLog();
  outcome_.end_program = true;
  outcome_.finished = !aborted_ && state_.failed_downloads == failed_downloads_before_;
  CloseWindow(WindowResult::kOk);
}

void TransmissionSession::MarkAndArchive() {
  if (archived_) return;
  archived_ = true;
  MarkAndArchiveSent(env_.practice,
                     SentClaimsFile{env_.emc_folder, env_.receiver_code, claims_file_name_,
                                    state_.billed, env_.mark_the_test, env_.journal_run});
}

void TransmissionSession::OfferSessionLog() {
  if (!recording_) return;
  capture_->SetOn(false);
  if (env_.ui.AskYesNo(kAskViewLog)) {
    std::error_code ignored;
    const std::string log = EmcPath(kSessionLogName);
    if (env_.view_file_and_wait && fs::exists(log, ignored)) env_.view_file_and_wait(log);
  }
  recording_ = false;
}

void TransmissionSession::CloseModem() {
  // The reset's own pauses run to their end: it is what a stop relies on.
  const auto pause = [this] { loop_.Pause(std::chrono::seconds(1)); };
  resetting_ = true;
  view_.ShowResetting(true);
  ShowStatus("Resetting Modem");
  pause();
  capture_->SetOn(false);
  pause();
  if (transfer_ && transfer_->in_progress()) {
    transfer_->Cancel();
    loop_.RunUntil([this] { return !transfer_->in_progress(); }, std::chrono::seconds(10));
    // The cancelled transfer's finish has been dealt with by the reset.
    finished_code_.reset();
    transfer_started_ = false;
  }
  if (dialer_ && dialer_->dialling()) dialer_->Cancel();
  if (modem_ && modem_->busy()) modem_->Cancel();
  pause();
  if (modem_ && line_ && !line_->closed()) {
    for (int attempt = 1; attempt <= kHangUpAttempts; ++attempt) {
      if (modem_->HangUp()) break;
      if (attempt < kHangUpAttempts) pause();
    }
    line_->SetDtr(false);
    line_->SetDtr(true);
  }
  pause();
  view_.ShowLights(StatusLights{});
  ShowStatus("Ready");
  resetting_ = false;
  view_.ShowResetting(false);
  if (abort_pending_) {
    ShowStatus("Now aborting process");
    aborted_ = true;
    outcome_.result = WindowResult::kCancel;
  }
}

void TransmissionSession::CloseWindow(WindowResult result) {
  if (closed_) return;
  if (result != WindowResult::kNone) outcome_.result = result;
  if (outcome_.result != WindowResult::kNone &&
      (state_.claims_sent || state_.report_mode)) {
    outcome_.result = WindowResult::kOk;
  }
  OfferSessionLog();
  closed_ = true;
  window_open_ = false;
  // A failed upload asks for the end of the program once the port has closed.
  if (abort_pending_) outcome_.end_program = true;
  view_.Closed();
}

bool TransmissionSession::abortable() const { return !resetting_ && !closed_ && !ending_; }

bool TransmissionSession::Abort() {
  if (!abortable()) return false;
  ShowStatus("Now aborting process");
  RequestStop(StopReason::kAbort);
  return true;
}

void TransmissionSession::RequestStop(StopReason reason) {
  if (stop_ != StopReason::kNone || resetting_ || closed_ || ending_) return;
  stop_ = reason;
  // Whatever runs now (dialling, a wait, a pause, a transfer) returns to the
  // script, whose next primitive throws Stopped.
  if (dialer_ && dialer_->dialling()) dialer_->Cancel();
}

void TransmissionSession::CheckStop() const {
  if (stop_ != StopReason::kNone && !ending_ && !closed_) throw Stopped{};
}

void TransmissionSession::FinishStop() {
  switch (stop_) {
    case StopReason::kAbort:
      AbortNow();
      return;
    case StopReason::kCarrierLost:
      // As a wait that can never be answered: the message of the phase.
      FailedWait();
      return;
    case StopReason::kModemError:
      ModemFailed();
      return;
    case StopReason::kNone:
      return;
  }
}

void TransmissionSession::AbortNow() {
  ShowStatus("Now aborting process");
  aborted_ = true;
  CloseModem();
  if (state_.claims_sent) {
    // The receiver has the whole file: its claims are billed and the file
    // archived, whatever became of the reports.
    env_.ui.ShowMessage(MessageKind::kInformation,
                        "Claims transferred, but the report was not received.", Buttons::kOk);
    MarkAndArchive();
  }
  CloseWindow(WindowResult::kCancel);
}

void TransmissionSession::ModemFailed() {
  CloseModem();
  env_.ui.Error(kModemErrorMessage);
  if (state_.claims_sent) MarkAndArchive();
  outcome_.end_program = true;
  CloseWindow(WindowResult::kNone);
}

void TransmissionSession::SetRecording(bool on) {
  if (on) recording_ = true;
  if (capture_) capture_->SetOn(on);
}

void TransmissionSession::ShowStatus(std::string_view text) { view_.ShowStatus(text); }

void TransmissionSession::StepProgress() {
  progress_ = progress_ >= kProgressMaximum ? 0 : progress_ + kProgressStep;
  if (progress_ > kProgressMaximum) progress_ = kProgressMaximum;
  view_.ShowProgress(progress_);
}

void TransmissionSession::FillProgress() {
  progress_ = kProgressMaximum;
  view_.ShowProgress(progress_);
}

// ---------------------------------------------------------------------------
// The primitives

void TransmissionSession::WaitALittle(int seconds) {
  CheckStop();
  loop_.RunUntil([this] { return stop_ != StopReason::kNone && !ending_; },
                 std::chrono::seconds(seconds));
  CheckStop();
}

void TransmissionSession::SendText(std::string_view text, Secrecy secrecy) {
  CheckStop();
  if (!line_) return;
  // What the board showed before this command has been on the terminal and
  // answers nothing the next wait asks: a menu that lists "ACTIVITY" must
  // not be taken for the answer to the command that picks from it.
  line_->DiscardInput();
  if (line_->OutputFree() < text.size() + 1) line_->DiscardOutput();
  line_->Put(text, secrecy);
  WaitALittle(2);
  line_->DiscardOutput();
}

bool TransmissionSession::WaitForText(std::string_view text, int units, std::string_view reply) {
  return Wait(text, /*alternatives=*/false, units, reply);
}

bool TransmissionSession::WaitForAnyText(std::string_view texts, int units, std::string_view reply) {
  return Wait(texts, /*alternatives=*/true, units, reply);
}

bool TransmissionSession::Wait(std::string_view texts, bool alternatives, int units,
                               std::string_view reply) {
  CheckStop();
  if (aborted_ || abort_pending_) return false;
  const auto give_up = [this] { return stop_ != StopReason::kNone; };
  // One matcher for all rounds: a prompt may straddle two of them.
  TextMatcher matcher(alternatives ? SplitAlternatives(texts)
                                   : std::vector<std::string>{std::string(texts)});
  const auto wait = [&](long long ticks) {
    return comm::WaitForMatch(*line_, loop_, matcher, ticks, give_up);
  };
  int matched = 0;
  if (units <= kUnitsPerRound) {
    matched = wait(units * kTicksPerUnit);
  } else {
    const int rounds = units / kUnitsPerRound;
    for (int round = 0; round < rounds && matched == 0; ++round) {
      matched = wait(kUnitsPerRound * kTicksPerUnit);
      if (matched != 0) break;
      CheckStop();
      StepProgress();
    }
  }
  state_.match_index = matched;
  // The board went on past the password change: it took the new password,
  // which is kept whatever happens next.
  if (matched != 0) KeepNewPassword();
  CheckStop();
  if (matched != 0) {
    WaitALittle(2);
    if (reply != "nomore") SendText(std::string(reply) + "\r");
    return false;
  }
  FailedWait();
  return true;
}

void TransmissionSession::FailedWait() {
  CloseModem();
  using Kind = MessageKind;
  if (state_.logging_in) {
    env_.ui.Error("Log on failed, please try again.");
  } else if (state_.transferring) {
    env_.ui.Error("Transfer failed, please try again.");
  } else if (state_.awaiting_report) {
    env_.ui.ShowMessage(Kind::kInformation, "Claims transferred, but the report was not received.",
                        Buttons::kOk);
    MarkAndArchive();
  } else if (state_.report_mode) {
    env_.ui.Error("Transmission error, report not received.");
  } else if (state_.remittance_mode) {
    env_.ui.Information("Transmission error, Electronic Remittance report not received.");
  } else if (state_.multiple_reports) {
    env_.ui.Information("Transmission error, multiple reports not received.");
  }
  OfferSessionLog();
  CloseWindow(WindowResult::kCancel);
}

}  // namespace emc::comm
