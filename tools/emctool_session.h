// The transmission session of emctool's commands: printed instead of shown.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/session_start.h"
#include "comm/poll_event_loop.h"
#include "comm/session_view.h"

namespace emc::tools {

// Prints each status of the session window on a line of its own
// ("Status: Connected"); the terminal panel is not printed.
class PrintedSessionView : public comm::SessionView {
 public:
  void ShowStatus(std::string_view text) override;
  void ShowAttemptsLeft(std::string_view text) override;
};

// Runs one session on a poll loop whose clock runs `speed` times faster
// than nominal (1 for a real modem); prints where the files went. A claims
// session sends the file of journal run `journal_run`, which bills the
// payer of the `billed` policy.
comm::TransmitResult RunPrintedSession(app::MainWindowState& state, comm::SessionMode mode,
                                       double speed,
                                       db::PolicySlot billed = db::PolicySlot::kFirst,
                                       std::int64_t journal_run = 0);

}  // namespace emc::tools
