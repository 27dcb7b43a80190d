// A one-shot timer that rings at a moment of the wall clock, for the
// send-later wait of hours.
//
// A QTimer counts elapsed time: while the machine is suspended its count
// stops, and it would ring late by the time the machine slept. This timer
// is armed at the moment itself (a Linux timerfd on CLOCK_REALTIME) and so
// rings on waking after that moment; it also rings when the clock is set,
// so that its owner can look at the clock again (see base/wall_clock_alarm.h).

#pragma once

#include <QObject>

#include "base/datetime.h"

class QSocketNotifier;

namespace emc::gui {

class WallClockTimer : public QObject {
  Q_OBJECT

 public:
  explicit WallClockTimer(QObject* parent = nullptr);
  ~WallClockTimer() override;

  // Rings once when the wall clock reads `moment` (local time), at once for
  // a moment that has passed. Arming again replaces the moment.
  void Start(const base::DateTime& moment);
  void Stop();
  bool active() const { return active_; }

 signals:
  void rang();

 private:
  void Expired();

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  bool active_ = false;
};

}  // namespace emc::gui
