// The receiver's side of a modem session, played on a line for tests and
// demonstrations: a Hayes modem that answers the dial, then the receiver's
// bulletin board with its log-on, upload, report and remittance menus and
// the acknowledged series of downloads, over Zmodem or Kermit.
//
// The board keeps a mailbox folder. An uploaded claim file lands in
// "uploads/" and is answered by the receiver's return files (acknowledgement,
// claim status, remittance), written into the mailbox; every file lying in
// the mailbox itself is offered as a report (under "@pay..." only the 835
// files), oldest first, and moves to "sent/" once delivered. The activity
// file ends every series.
//
// The dialogue, as the board shows it (each prompt on a line of its own):
//   "login: " ID, "Password: " password,
//   ["... EXPIRED ...", "New password: ", "Retype new password: "],
//   "AECN: START", then a command:
//   "@sndzmodem"/"@sndkermit": "ready to RECEIVE", upload, "FILE RECEIVED"
//     (repeated until "MAILIT"), then the series below;
//   "@rcvzmodem"/"@rcvkermit", "@payzmodem"/"@paykermit": the series, or
//     "NO REPORTS WAITING - ACTIVITY" when nothing waits.
//   Series: "SENDING REPORT/MAIL" (or "SENDING PAYMENT") and the file;
//     "SENT" (repeated until "GOTREPORT"/"GOTPAYMENT"; with Kermit shown a
//     few times without answer); next file ... "SENDING ACTIVITY" and the
//     activity file last.
// "+++" at any time returns to the modem's command mode (a hang-up).

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "comm/event_loop.h"
#include "comm/json_lines_recorder.h"
#include "comm/serial_line.h"

namespace emc::tools {

enum class SimScenario {
  kNormal,
  kExpiredPassword,  // asks for a new password once and keeps it
  kBadLogin,         // refuses every log-on
  kBusy,             // BUSY for the first busy_count dials, then answers
  kNoDialTone,
  kNoCarrier,
  kSilent,           // connects, then says nothing
  kNoReports,        // nothing waits in the mailbox, uploads get no answer
  kActivityOnly,     // after an upload only the activity file comes
  kKermit,           // the board speaks Kermit only
  kBrokenTransfer,   // the first download breaks off half-way
  kHangUp,           // hangs up right after the log-on
};

// "normal", "expired-password", "bad-login", "busy", "no-dialtone",
// "no-carrier", "silent", "no-reports", "activity-only", "kermit",
// "broken-transfer", "hang-up".
std::optional<SimScenario> ScenarioNamed(std::string_view name);

struct ReceiverSimOptions {
  SimScenario scenario = SimScenario::kNormal;
  int busy_count = 2;
  std::string submitter_id;
  std::string password;
  std::string mailbox;
  bool interchange_ack_only = false;  // answer uploads with a TA1, not a 997
  // The board's Kermit sender repeats its first packet every second while
  // nobody answers, as any Kermit sender does at its own pace.
  bool repeat_first_packet = false;
};

class ReceiverSimulator {
 public:
  // `transcript` may be null.
  ReceiverSimulator(ReceiverSimOptions options, comm::SerialLine& line, comm::EventLoop& loop,
                    comm::JsonLinesRecorder* transcript);

  // Plays until `stop()` holds (tested after every event of the loop).
  void Run(const std::function<bool()>& stop);

 private:
  enum class Series { kReports, kPayments };

  void Put(std::string_view text);
  std::optional<std::string> ReadLine(bool secret, bool online, comm::Duration timeout);
  std::string ReadLine(bool secret = false);
  void PromptUntil(std::string_view prompt, const std::function<bool(const std::string&)>& answer);
  void CommandMode();
  void Online();
  bool LogOn();
  void ChangePassword();
  void Menu();
  void Upload(bool kermit);
  void OfferSeries(Series series, bool kermit, bool after_upload);
  int Transfer(bool sending, bool kermit, const std::string& path, bool break_off);

  ReceiverSimOptions options_;
  comm::SerialLine& line_;
  comm::EventLoop& loop_;
  comm::JsonLinesRecorder* transcript_;
  std::function<bool()> stop_;
  std::string password_;
  bool password_changed_ = false;
  bool transfer_broken_ = false;
  int dials_ = 0;
  std::string activity_;
};

}  // namespace emc::tools
