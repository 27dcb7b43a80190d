// The receiver's dialogue scripts, as its bulletin board expects them: the
// log-on that also picks upload, reports or remittance, the report fetch
// after an upload, the two download menus, and the acknowledgement of each
// downloaded file. The board's prompts are matched without regard to case;
// every command ends in a carriage return.

#include <filesystem>
#include <system_error>

#include "comm/session_settings.h"
#include "comm/transmission_session.h"

namespace emc::comm {

namespace {

namespace fs = std::filesystem;

// Prompt time-outs, in units of 9 ticks (about half a second).
constexpr int kPromptUnits = 120;
constexpr int kReceivedUnits = 35;
constexpr int kAfterUploadMenuUnits = 55;
constexpr int kRemittanceMenuUnits = 45;
constexpr int kNextFileMenuUnits = 180;

// The menu's alternatives: 1 payment, 2 report, 3 the activity file (the
// last file of a series).
constexpr char kMenuChoices[] = "PAYMENT^REPORT/MAIL^ACTIVITY";
constexpr char kNextFileChoices[] = "SENDING PAYMENT^REPORT/MAIL^ACTIVITY";
constexpr int kActivityChoice = 3;
constexpr int kActivityGenerations = 10;
constexpr char kNoReply[] = "nomore";

}  // namespace

std::string TransmissionSession::ModeCommand() const {
  const bool kermit = protocol_ == Protocol::kKermit;
  switch (mode_) {
    case SessionMode::kReports:
      return kermit ? "@rcvkermit\r" : "@rcvzmodem\r";
    case SessionMode::kRemittance:
      return kermit ? "@paykermit\r" : "@payzmodem\r";
    case SessionMode::kClaims:
      break;
  }
  return kermit ? "@sndkermit\r" : "@sndzmodem\r";
}

void TransmissionSession::LoginScript() {
  if (aborted_) return;
  if (WaitForText("login", kPromptUnits, kNoReply)) return;
  SendText(ReceiverText("Submitter ID 1") + "\r");
  WaitALittle(1);
  StepProgress();
  if (WaitForText("Password", kPromptUnits, kNoReply)) return;
  SendText(ReceiverText("Submitter Password 1") + "\r", Secrecy::kSecret);
  StepProgress();
  ShowStatus("Navigating Menu");
  StepProgress();
  if (WaitForAnyText("AECN: START^EXPIRED^xpired^change your password^required to change",
                     kPromptUnits, kNoReply)) {
    return;
  }
  if (state_.match_index > 1 && !ChangePassword()) return;
  StepProgress();
  if (mode_ == SessionMode::kReports) {
    state_.logging_in = false;
    SendText(ModeCommand());
    StartReportWait();
    return;
  }
  if (mode_ == SessionMode::kRemittance) {
    state_.logging_in = false;
    SendText(ModeCommand());
    StartRemittanceWait();
    return;
  }
  SendText(ModeCommand());
  StepProgress();
  if (WaitForAnyText("RECEIVE^ready", kPromptUnits, kNoReply)) return;
  if (aborted_) return;
  transfer_->set_file_mask(EmcPath(env_.receiver_code + ".XMT"));
  ShowStatus("Transferring");
  state_.logging_in = false;
  state_.uploading = true;
  state_.transferring = true;
  StartSending();
}

// The receiver demands a new password. It is sent twice (new password and
// its confirmation) and kept in the receiver record only once the receiver
// has gone on with the next prompt: a password the receiver refused must
// not replace the one it still knows. Where nobody can be asked, the log-on
// stops: sending the old password as the new one would only hide that the
// receiver wants a change. False when the session has ended here.
bool TransmissionSession::ChangePassword() {
  if (!env_.ask_new_password) {
    CloseModem();
    env_.ui.Error(
        "The receiver requires a new password and none was given, so the log on stopped; the "
        "old password was not sent as a new one.");
    OfferSessionLog();
    CloseWindow(WindowResult::kCancel);
    return false;
  }
  const std::optional<std::string> chosen = env_.ask_new_password();
  CheckStop();
  const std::string password = chosen && !chosen->empty()
                                   ? *chosen
                                   : ReceiverText("Submitter Password 1");
  if (chosen && !chosen->empty()) new_password_ = *chosen;
  for (int i = 0; i < 2; ++i) {
    SendText(password + "\r", Secrecy::kSecret);
    StepProgress();
    WaitALittle(5);
  }
  return true;
}

void TransmissionSession::KeepNewPassword() {
  if (new_password_.empty()) return;
  db::TdmOrvaneCurrent& practice = env_.practice;
  db::Connection& connection = practice.AdsConnection();
  db::Table& receiver = practice.tblEMCReceiverX12;
  connection.BeginTransaction();
  try {
    receiver.Edit();
    receiver.FieldByName("Submitter Password 1").SetString(new_password_);
    receiver.Post();
    connection.Commit();
  } catch (...) {
    if (receiver.state() == db::DataSetState::kEdit) receiver.Cancel();
    connection.Rollback();
    new_password_.clear();
    throw;
  }
  new_password_.clear();
}

void TransmissionSession::DownloadSetUp() {
  transfer_->set_file_mask("*.*");
  transfer_->set_destination_folder(env_.emc_folder);
}

void TransmissionSession::RotateActivity() {
  std::error_code ignored;
  if (!fs::exists(EmcPath("ACTIVITY.TXT"), ignored)) return;
  const auto generation = [this](int n) { return EmcPath("ACTIVIT" + std::to_string(n) + ".OLD"); };
  for (int n = kActivityGenerations; n >= 2; --n) {
    fs::remove(generation(n), ignored);
    if (fs::exists(generation(n - 1), ignored)) fs::rename(generation(n - 1), generation(n), ignored);
  }
  fs::rename(EmcPath("ACTIVITY.TXT"), generation(1), ignored);
}

void TransmissionSession::SetProtocol() {
  const std::string protocol = ReceiverText("File Transmit Protocol");
  if (protocol == "KERMIT") {
    transfer_->set_protocol(Protocol::kKermit);
  } else if (protocol == "Z-Modem") {
    transfer_->set_protocol(Protocol::kZmodem);
  }
}

void TransmissionSession::AfterUploadScript() {
  if (aborted_) return;
  DownloadSetUp();
  ShowStatus("Downloading Report");
  RotateActivity();
  if (WaitForText("RECEIVED", kReceivedUnits, kNoReply)) return;
  SendText("MAILIT\r");
  if (WaitForAnyText(kMenuChoices, kAfterUploadMenuUnits, kNoReply)) return;
  if (aborted_) return;
  if (state_.match_index == kActivityChoice) state_.activity_only = true;
  StepProgress();
  SetProtocol();
  state_.downloading = true;
  if (state_.activity_only) {
    WaitALittle(10);
  } else {
    state_.multiple_reports = true;
  }
  ShowStatus("Downloading Report");
  StartReceiving();
}

void TransmissionSession::ReportMenuScript() {
  if (aborted_) return;
  DownloadSetUp();
  RotateActivity();
  if (!MenuChoice(kPromptUnits)) return;
  SetProtocol();
  line_settings_.software_flow_control = true;
  line_->Configure(line_settings_);
  state_.downloading = true;
  WaitALittle(10);
  state_.multiple_reports = true;
  ShowStatus("Downloading Report");
  StartReceiving();
}

void TransmissionSession::RemittanceMenuScript() {
  if (aborted_) return;
  ShowStatus("Downloading Report");
  RotateActivity();
  if (!MenuChoice(kRemittanceMenuUnits)) return;
  const std::string protocol = ReceiverText("File Transmit Protocol");
  SetProtocol();
  if (protocol == "KERMIT" || protocol == "Z-Modem") transfer_->set_file_mask("*.*");
  transfer_->set_destination_folder(env_.emc_folder);
  state_.downloading = true;
  WaitALittle(10);
  state_.multiple_reports = true;
  ShowStatus("Downloading Report");
  StartReceiving();
}

// The first menu answer of a download: true when a file follows; the
// activity file as the first answer means nothing waits, which ends the
// session.
bool TransmissionSession::MenuChoice(int units) {
  if (WaitForAnyText(kMenuChoices, units, kNoReply)) return false;
  if (aborted_) return false;
  if (state_.match_index == kActivityChoice) {
    state_.activity_only = true;
    StepProgress();
    state_.uploading = false;
    state_.transferring = false;
    state_.awaiting_report = false;
    state_.downloading = false;
    env_.ui.Information("There are no reports to download.");
    // Nothing waits: the session did what it was started for.
    outcome_.finished = true;
    abort_pending_ = true;
    CloseModem();
    return false;
  }
  state_.activity_only = false;
  StepProgress();
  return true;
}

void TransmissionSession::NextFileScript() {
  if (aborted_) return;
  DownloadSetUp();
  WaitALittle(10);
  if (WaitForText("SENT", kPromptUnits, kNoReply)) return;
  StepProgress();
  if (ReceiverText("File Transmit Protocol") != "KERMIT") {
    SendText(state_.remittance_mode ? "GOTPAYMENT\r" : "GOTREPORT\r");
  }
  if (WaitForAnyText(kNextFileChoices, kNextFileMenuUnits, kNoReply)) return;
  if (aborted_) return;
  state_.activity_only = state_.match_index == kActivityChoice;
  StepProgress();
  SetProtocol();
  state_.downloading = true;
  WaitALittle(10);
  ShowStatus("Downloading Report");
  StartReceiving();
}

}  // namespace emc::comm
