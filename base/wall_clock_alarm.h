// Sleeping until a moment of the wall clock, for waits of hours.
//
// A timer that counts elapsed time falls behind when the machine sleeps
// (the count stops while it is suspended) and misses a clock that is set
// or changes to daylight saving time. So a wait for a chosen moment sleeps
// until that moment of the wall clock itself, and its caller looks at its
// clock again on every wake-up: a wake-up may come early (a signal, the
// clock set back) and the caller then sleeps again.

#pragma once

#include <chrono>

#include "base/datetime.h"

namespace emc::base {

// The instant at which the machine's wall clock reads `local`, by the
// machine's time zone (its daylight saving rules included).
std::chrono::system_clock::time_point InstantOfLocalTime(const DateTime& local);

class Alarm {
 public:
  virtual ~Alarm() = default;
  // Sleeps until the wall clock reads `moment` (local time), or less long;
  // returns at once for a moment that has passed.
  virtual void SleepUntil(const DateTime& moment) = 0;
};

// The machine's wall clock (CLOCK_REALTIME, an absolute sleep).
class WallClockAlarm : public Alarm {
 public:
  void SleepUntil(const DateTime& moment) override;
};

}  // namespace emc::base
