#include "base/wall_clock_alarm.h"

#include <time.h>

#include <ctime>

namespace emc::base {

std::chrono::system_clock::time_point InstantOfLocalTime(const DateTime& local) {
  std::tm parts{};
  parts.tm_year = local.date.year - 1900;
  parts.tm_mon = local.date.month - 1;
  parts.tm_mday = local.date.day;
  parts.tm_hour = local.hour;
  parts.tm_min = local.minute;
  parts.tm_sec = local.second;
  parts.tm_isdst = -1;  // the time zone's rules decide
  const std::time_t seconds = std::mktime(&parts);
  return std::chrono::system_clock::from_time_t(seconds) +
         std::chrono::milliseconds(local.millisecond);
}

void WallClockAlarm::SleepUntil(const DateTime& moment) {
  const auto since_epoch = InstantOfLocalTime(moment).time_since_epoch();
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  timespec at{};
  at.tv_sec = static_cast<time_t>(whole.count());
  at.tv_nsec = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - whole).count());
  // An absolute sleep on the wall clock follows a clock that is set and ends
  // at once after a suspend that outlasted it; EINTR is an early wake-up.
  clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr);
}

}  // namespace emc::base
