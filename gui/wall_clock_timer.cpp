#include "gui/wall_clock_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include <QSocketNotifier>

#include "base/wall_clock_alarm.h"

namespace emc::gui {

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent) {
  fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("Cannot make a timer for the send-later wait.");
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &WallClockTimer::Expired);
}

WallClockTimer::~WallClockTimer() {
  delete notifier_;
  close(fd_);
}

void WallClockTimer::Start(const base::DateTime& moment) {
  const auto since_epoch = base::InstantOfLocalTime(moment).time_since_epoch();
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  itimerspec at{};
  at.it_value.tv_sec = static_cast<time_t>(whole.count());
  at.it_value.tv_nsec = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - whole).count());
  // A zero moment would disarm the timer; the epoch itself has passed.
  if (at.it_value.tv_sec <= 0 && at.it_value.tv_nsec == 0) at.it_value.tv_nsec = 1;
  active_ = true;
  timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr);
}

void WallClockTimer::Stop() {
  const itimerspec off{};
  timerfd_settime(fd_, 0, &off, nullptr);
  active_ = false;
}

void WallClockTimer::Expired() {
  // The count of expiries, or ECANCELED when the clock was set: a wake-up
  // either way.
  std::uint64_t expiries = 0;
  if (read(fd_, &expiries, sizeof expiries) < 0 && errno == EAGAIN) return;
  if (!active_) return;
  active_ = false;
  emit rang();
}

}  // namespace emc::gui
