// The event loop of headless programs and tests: poll() on the watched
// descriptors and on a wake-up pipe for posted tasks, with timers kept in
// order of their deadline. Not thread-safe except Post.

#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "comm/event_loop.h"

namespace emc::comm {

class PollEventLoop : public EventLoop {
 public:
  // `speed` > 1 runs every nominal duration that many times faster.
  explicit PollEventLoop(double speed = 1.0);
  ~PollEventLoop() override;
  PollEventLoop(const PollEventLoop&) = delete;
  PollEventLoop& operator=(const PollEventLoop&) = delete;

  Duration Real(Duration nominal) const override;
  Duration Nominal(Duration real) const override;
  void Post(std::function<void()> task) override;
  TimerId StartTimer(Duration delay, std::function<void()> task) override;
  void CancelTimer(TimerId id) override;
  void WatchReadable(int fd, std::function<void()> on_readable) override;
  void Unwatch(int fd) override;
  bool RunUntil(const std::function<bool()>& done, Duration timeout) override;
  using EventLoop::RunUntil;

 private:
  using Instant = std::chrono::steady_clock::time_point;
  struct Timer {
    Instant due;
    std::function<void()> task;
  };

  // `real` from now; Instant::max() for a duration that reaches past it.
  static Instant Deadline(Duration real);
  // Waits until `limit` at most for one round of events and runs them.
  void RunOnce(Instant limit);
  bool RunDueTimers();
  bool RunPosted();

  double speed_;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::mutex posted_mutex_;
  std::vector<std::function<void()>> posted_;
  TimerId next_timer_ = 1;
  std::map<TimerId, Timer> timers_;
  // Shared so that a watcher that unwatches itself while it runs stays alive
  // until it returns.
  std::map<int, std::shared_ptr<std::function<void()>>> watchers_;
};

}  // namespace emc::comm
