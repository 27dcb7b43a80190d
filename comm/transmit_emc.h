// The transmission command: one session with the receiver, attempted again
// as long as the person answers the retry question with Retry.

#pragma once

#include <functional>
#include <string>

#include "comm/event_loop.h"
#include "comm/session_view.h"
#include "comm/transmission_session.h"

namespace emc::comm {

struct TransmitRequest {
  SessionMode mode = SessionMode::kClaims;
  db::PolicySlot billed = db::PolicySlot::kFirst;
  // The main window's name of the file to send, "RIR1.xmt".
  std::string claims_file_name;
};

struct TransmitResult {
  bool claims_sent = false;
  bool end_program = false;  // the program should end now
  // The last session did all it was started for (SessionOutcome::finished);
  // false for a session that failed, was aborted or lost a download.
  bool completed = false;
};

// Runs sessions until one ends without the retry question, or the person
// does not ask for a retry. Every session attempt gets a new window from
// `view`. Errors of the attempt are shown as "A transmission error occured,
// transfer halted.  Error: " and the message; no retry follows.
TransmitResult TransmitEMC(SessionEnvironment& env, EventLoop& loop, SessionView& view,
                           const TransmitRequest& request);

}  // namespace emc::comm
