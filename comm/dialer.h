// Dialling with retries: dials a number on a modem until it connects, the
// modem reports no dial tone, the attempts run out or the owner cancels.
//
// Dial runs the event loop while it works, raising its events on the way:
//   on_retry_start(attempts_left)  an attempt starts dialling; attempts_left
//                                  counts it and those after it
//   on_busy()                      the attempt found the line busy
//   on_attempt_failed(outcome)     an attempt ended otherwise unconnected
//                                  (no carrier, no answer, a voice)
//   on_retry_count(seconds_left)   once a second while waiting before the
//                                  next attempt
//   on_retry_end()                 the wait is over, the next attempt follows
//   on_no_dial_tone()              dialling stops
//   on_too_many_attempts()         the last attempt failed
// The modem's own events (connect, error) fire as well.

#pragma once

#include <functional>
#include <string>

#include "comm/event_loop.h"
#include "comm/hayes_modem.h"

namespace emc::comm {

struct DialerSettings {
  std::string number;
  int seconds_between_attempts = 15;
  int max_attempts = 99;
};

enum class DialerOutcome { kConnected, kNoDialTone, kTooManyAttempts, kModemError, kCancelled };

class Dialer {
 public:
  Dialer(HayesModem& modem, EventLoop& loop) : modem_(modem), loop_(loop) {}

  DialerOutcome Dial(const DialerSettings& settings);
  // Ends a running Dial (from an event handler): a pending call is cancelled
  // and no further attempt starts.
  void Cancel();
  bool dialling() const { return dialling_; }

  std::function<void(int attempts_left)> on_retry_start;
  std::function<void(int seconds_left)> on_retry_count;
  std::function<void()> on_retry_end;
  std::function<void()> on_busy;
  std::function<void(DialOutcome outcome)> on_attempt_failed;
  std::function<void()> on_no_dial_tone;
  std::function<void()> on_too_many_attempts;

 private:
  // The pause between two attempts; false when cancelled during it.
  bool CountDown(int seconds);

  HayesModem& modem_;
  EventLoop& loop_;
  bool dialling_ = false;
  bool cancelled_ = false;
};

}  // namespace emc::comm
