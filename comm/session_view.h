// What the session window shows of a running transmission session.
//
// The session itself is plain logic; a window (or nothing, for headless
// runs) implements this interface and forwards the person's clicks back to
// the session (TransmissionSession::Abort, SetRecording). Every member has
// a do-nothing default so that a headless view implements only what it
// wants to see.

#pragma once

#include <string_view>

#include "comm/file_transfer.h"

namespace emc::comm {

class TransmissionSession;

// The line's status lights.
struct StatusLights {
  bool carrier_detect = false;  // CD
  bool receive_data = false;    // RD
  bool send_data = false;       // SD
  bool terminal_ready = false;  // TR
  bool clear_to_send = false;   // CS
};

class SessionView {
 public:
  virtual ~SessionView() = default;

  // The session window is shown (modally) for `session` and closed again.
  virtual void Opened(TransmissionSession& /*session*/) {}
  virtual void Closed() {}

  // The status line.
  virtual void ShowStatus(std::string_view /*text*/) {}
  // The text beside "Attempts Left:".
  virtual void ShowAttemptsLeft(std::string_view /*text*/) {}
  // The transfer progress bar, 0 .. 100.
  virtual void ShowProgress(int /*position*/) {}
  // Characters for the terminal panel: what the line received and, as a
  // half-duplex terminal shows them, what was sent (secrets masked).
  virtual void ShowTerminalText(std::string_view /*text*/) {}
  virtual void ShowLights(const StatusLights& /*lights*/) {}
  // The protocol status: file, bytes and rate of the running transfer.
  virtual void ShowTransfer(const TransferProgress& /*progress*/) {}
  // A transfer starts, and has ended (code 0 for success): for a view that
  // tells or times them.
  virtual void TransferStarted(Protocol /*protocol*/, bool /*sending*/) {}
  virtual void TransferEnded(int /*code*/) {}
  // A modem reset is under way: hourglass, "&Abort" disabled, no close.
  virtual void ShowResetting(bool /*resetting*/) {}

  // After too many dialling attempts the window stays open with "Failed"
  // until the person presses "&Abort". A view that cannot be pressed
  // (headless) answers false and the session aborts at once.
  virtual bool WaitsForAbort() const { return false; }
};

}  // namespace emc::comm
