// The loop that carries the communication layer's events to its owner.
//
// The layer never calls its owner from a thread of its own: everything it
// reports (data available, modem responses, dialler steps, transfer progress
// and ends) runs on the thread that runs the loop. A windowed program
// implements this interface on its window event loop (a readable-socket
// notifier per watched descriptor, single-shot timers, a nested loop for
// RunUntil); headless programs and tests use PollEventLoop.
//
// Durations given to the loop are nominal: the loop divides them by its speed
// factor, so that tests can run a 59-second time-out in a fraction of a
// second. Every pause and time-out of the layer goes through the loop, which
// makes it the one clock of the layer. Every conversion of a duration
// saturates: kNoTimeLimit stays "no limit" at any speed, and no time-out,
// however long, wraps round into one that has passed already.

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace emc::comm {

using Duration = std::chrono::nanoseconds;

// A wait that ends only when its condition holds.
inline constexpr Duration kNoTimeLimit = Duration::max();

// One tick of the serial component's clock, 1/18.2 second; time-outs of text
// waits are counted in ticks. A count too large to be held saturates.
inline constexpr Duration Ticks(long long count) {
  constexpr long long kNanosPer182Ticks = 10'000'000'000LL;  // 182 ticks make ten seconds
  if (count <= 0) return Duration::zero();
  if (count > Duration::max().count() / kNanosPer182Ticks) return kNoTimeLimit;
  return Duration(count * kNanosPer182Ticks / 182);
}

class EventLoop {
 public:
  using TimerId = std::uint64_t;

  virtual ~EventLoop() = default;

  // Nominal duration -> real duration, by the speed factor, and back (for a
  // timer that must tick in real time whatever the speed). Both saturate;
  // kNoTimeLimit maps to itself.
  virtual Duration Real(Duration nominal) const = 0;
  virtual Duration Nominal(Duration real) const = 0;

  // Runs `task` on the loop's thread soon. The only member that may be called
  // from another thread.
  virtual void Post(std::function<void()> task) = 0;

  // Runs `task` once, `delay` (nominal) from now. CancelTimer of a timer that
  // has run, or of 0, does nothing.
  virtual TimerId StartTimer(Duration delay, std::function<void()> task) = 0;
  virtual void CancelTimer(TimerId id) = 0;

  // Calls `on_readable` whenever `fd` has input, an error or a hang-up, until
  // Unwatch. One watcher per descriptor.
  virtual void WatchReadable(int fd, std::function<void()> on_readable) = 0;
  virtual void Unwatch(int fd) = 0;

  // Runs the loop's events, nested if need be, until `done()` holds or the
  // time-out (nominal) has passed; returns done(). `done` is tested before
  // the first event and after each one, so an idle wait costs no CPU. A
  // time-out of kNoTimeLimit never passes.
  virtual bool RunUntil(const std::function<bool()>& done, Duration timeout) = 0;

  // Runs the events until `done()` holds, however long that takes: the end
  // of a transfer, a button the person must press.
  void RunUntil(const std::function<bool()>& done) { RunUntil(done, kNoTimeLimit); }

  // Runs the events for the given (nominal) time: a pause that keeps the
  // owner's events flowing.
  void Pause(Duration nominal) {
    RunUntil([] { return false; }, nominal);
  }
};

}  // namespace emc::comm
