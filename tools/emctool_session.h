// The transmission session of emctool's commands: printed instead of shown.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/session_start.h"
#include "comm/poll_event_loop.h"
#include "comm/session_view.h"
#include "tools/command_options/command_options.h"

namespace emc::tools {

// The options of every command that runs a session:
//   --speed X                the session's clock runs X times faster
//   --record                 the session log RECORD.LOG ("&Record")
//   --new-password-file FILE the new password, on the file's first line, for
//                            a receiver that says the password has expired;
//                            without it such a log-on stops (exit 1)
struct SessionOptions {
  double speed = 1;
  bool record = false;
  std::string new_password_file;
};
void DeclareSessionOptions(CLI::App& app, SessionOptions& options);

// Prints each status of the session window on a line of its own
// ("Status: Connected"), and where each transfer starts and ends; the
// terminal panel is not printed. With `record`
// the session log is on from the start, as if "&Record" were ticked.
class PrintedSessionView : public comm::SessionView {
 public:
  explicit PrintedSessionView(bool record) : record_(record) {}
  void Opened(comm::TransmissionSession& session) override;
  void ShowStatus(std::string_view text) override;
  void ShowAttemptsLeft(std::string_view text) override;
  // "Transfer: Zmodem upload" and "Transfer ended: code 0", each on a line.
  void TransferStarted(comm::Protocol protocol, bool sending) override;
  void TransferEnded(int code) override;

 private:
  bool record_;
};

// Runs one session on a poll loop whose clock runs `options.speed` times
// faster than nominal (1 for a real modem); prints where the files went. A
// claims session sends the file of journal run `journal_run`, which bills
// the payer of the `billed` policy. Throws std::runtime_error when the new
// password file cannot be read.
comm::TransmitResult RunPrintedSession(app::MainWindowState& state, comm::SessionMode mode,
                                       const SessionOptions& options,
                                       db::PolicySlot billed = db::PolicySlot::kFirst,
                                       std::int64_t journal_run = 0);

}  // namespace emc::tools
