#include "comm/poll_event_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

namespace emc::comm {

PollEventLoop::PollEventLoop(double speed) : speed_(speed > 0 ? speed : 1.0) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "event loop pipe");
  }
  wake_read_ = fds[0];
  wake_write_ = fds[1];
}

PollEventLoop::~PollEventLoop() {
  close(wake_read_);
  close(wake_write_);
}

namespace {

// `count` scaled by `factor`, held within what a Duration can count: a
// double converted to an integer it cannot be is undefined behaviour, which
// at speed 1 made "no time limit" a large negative number.
Duration Scaled(Duration count, double factor) {
  if (count == kNoTimeLimit) return kNoTimeLimit;
  const double scaled = static_cast<double>(count.count()) * factor;
  // 2^63 as a double; every double below it converts.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(scaled < kLimit)) return kNoTimeLimit;
  if (!(scaled > -kLimit)) return Duration::min();
  return Duration(static_cast<Duration::rep>(scaled));
}

}  // namespace

Duration PollEventLoop::Real(Duration nominal) const { return Scaled(nominal, 1.0 / speed_); }

Duration PollEventLoop::Nominal(Duration real) const { return Scaled(real, speed_); }

PollEventLoop::Instant PollEventLoop::Deadline(Duration real) {
  const Instant now = std::chrono::steady_clock::now();
  if (real <= Duration::zero()) return now;
  if (real >= Instant::max() - now) return Instant::max();
  return now + std::chrono::duration_cast<Instant::duration>(real);
}

void PollEventLoop::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    posted_.push_back(std::move(task));
  }
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing is lost.
  [[maybe_unused]] ssize_t ignored = write(wake_write_, &byte, 1);
}

EventLoop::TimerId PollEventLoop::StartTimer(Duration delay, std::function<void()> task) {
  const TimerId id = next_timer_++;
  timers_.emplace(id, Timer{Deadline(Real(delay)), std::move(task)});
  return id;
}

void PollEventLoop::CancelTimer(TimerId id) { timers_.erase(id); }

void PollEventLoop::WatchReadable(int fd, std::function<void()> on_readable) {
  watchers_[fd] = std::make_shared<std::function<void()>>(std::move(on_readable));
}

void PollEventLoop::Unwatch(int fd) { watchers_.erase(fd); }

bool PollEventLoop::RunUntil(const std::function<bool()>& done, Duration timeout) {
  const Instant limit = Deadline(Real(timeout));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= limit) return false;
    RunOnce(limit);
  }
  return true;
}

bool PollEventLoop::RunDueTimers() {
  bool ran = false;
  for (;;) {
    const Instant now = std::chrono::steady_clock::now();
    auto due = std::find_if(timers_.begin(), timers_.end(),
                            [&](const auto& entry) { return entry.second.due <= now; });
    if (due == timers_.end()) return ran;
    std::function<void()> task = std::move(due->second.task);
    timers_.erase(due);
    task();
    ran = true;
  }
}

bool PollEventLoop::RunPosted() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    tasks.swap(posted_);
  }
  for (auto& task : tasks) task();
  return !tasks.empty();
}

void PollEventLoop::RunOnce(Instant limit) {
  // Events that are ready now run first; only an idle loop sleeps.
  if (RunPosted() || RunDueTimers()) return;

  Instant wake_at = limit;
  for (const auto& [id, timer] : timers_) wake_at = std::min(wake_at, timer.due);
  // Nothing due at all (no limit, no timer): sleep until an event comes.
  int wait_ms = -1;
  if (wake_at != Instant::max()) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        wake_at - std::chrono::steady_clock::now());
    wait_ms = static_cast<int>(std::clamp<long long>(wait.count(), 0, std::numeric_limits<int>::max()));
  }

  std::vector<pollfd> fds;
  fds.push_back({wake_read_, POLLIN, 0});
  for (const auto& [fd, watcher] : watchers_) fds.push_back({fd, POLLIN, 0});
  int ready = poll(fds.data(), fds.size(), wait_ms);
  if (ready < 0) {
    if (errno == EINTR) return;
    throw std::system_error(errno, std::generic_category(), "poll");
  }
  if (fds[0].revents) {
    char drain[256];
    while (read(wake_read_, drain, sizeof drain) > 0) {
    }
  }
  for (std::size_t i = 1; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    auto found = watchers_.find(fds[i].fd);
    if (found == watchers_.end()) continue;  // unwatched by an earlier callback
    std::shared_ptr<std::function<void()>> watcher = found->second;
    (*watcher)();
  }
  RunPosted();
  RunDueTimers();
}

}  // namespace emc::comm
