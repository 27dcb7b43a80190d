// The send-later window TformLater ("Send Later") without a window: the
// boxes, their spin buttons, OK and the wait for the chosen moment.
//
// The claim run shows it when the person chose "Send Claims Later" in the
// claim-file dialog; the run goes on to send the file once result() is true
// and ends (the file stays in the EMC folder) when the window closed
// without it.
//
// The boxes change only by their spin buttons:
//
//   date    "mm/dd/yyyy", a day at a step across months and years
//   hour    "1" to "12", round ("12" up is "1")
//   minute  "00", "15", "30", "45", round, the hour not carried
//   AM/PM   "AM" or "PM"; either spin flips it
//
// The window opens on the next 8:00 PM: today's, or tomorrow's once today's
// has passed. OK makes the send time, e.g. "04/08/2009 8:00:00 PM", and
// starts the wait. A send time that cannot be read is refused with a
// message and the window stays as it was; one that has passed asks "That
// time has passed. Send now?": Yes sends at once, No leaves the window as
// it was. The wait does not poll: the view sleeps until the moment
// (gui/wall_clock_timer.h, base/wall_clock_alarm.h) and calls
// TmrSendLaterTimer on every wake-up, which looks at the clock again.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/datetime.h"
#include "base/platform.h"
#include "base/user_interface.h"
#include "base/wall_clock_alarm.h"

namespace emc::app {

inline constexpr std::string_view kSendLaterWindowCaption = "Send Later";

// "mm/dd/yyyy h:mm:ss AM", the form of the send time and of "Current
// Date/Time:".
std::string SendTimeText(const base::DateTime& moment);

// Reads "mm/dd/yyyy h:mm AM" (the date also as "m/d/yyyy", optional
// seconds, "AM" or "PM" in either case). nullopt for anything else,
// including an hour outside 1 to 12.
std::optional<base::DateTime> ParseSendTime(std::string_view text);

inline constexpr std::string_view kTimeHasPassedQuestion = "That time has passed. Send now?";

class TformLater {
 public:
  // A new window: "Current Date/Time:" shows the clock's now, the boxes the
  // next 8:00 PM.
  TformLater(base::Clock& clock, base::UserInterface& ui);

  // The spin buttons, up (true) or down (false).
  void SpinDate(bool up);
  void SpinHour(bool up);
  void SpinMinute(bool up);
  void SpinM();

  // OK: makes the send time from the boxes and starts the wait. False when
  // the send time cannot be read (after the error message) or has passed and
  // the person would rather not send now; the window then stays as it was.
  // A moment that has passed and is to be sent now turns the result true at
  // once, without a wait.
  bool btnOKClick();
  // Starts the wait for a send time given as text: the headless form of OK.
  bool StartWait(std::string_view send_time);
  // "Current Date/Time:" from the clock, as the window ticks.
  void RefreshNow();
  // The check of every wake-up while waiting: refreshes "Current
  // Date/Time:"; once the clock has reached the send time the result turns
  // true and the wait is over. Returns the result.
  bool TmrSendLaterTimer();
  // Cancel, or the window closed: the wait ends and the result stays false.
  void Cancel();

  bool waiting() const { return waiting_; }
  bool result() const { return result_; }
  const std::string& send_time() const { return send_time_; }
  // "Waiting until 04/08/2009 8:00:00 PM." while waiting, else "".
  std::string WaitingText() const;
  // The moment waited for; meaningful once a wait started.
  const base::DateTime& moment() const { return moment_; }

  // The boxes.
  std::string edCurrent;
  std::string edDate;
  std::string edHour;
  std::string edM;
  std::string edMinute;

 private:
  base::Clock& clock_;
  base::UserInterface& ui_;
  std::string send_time_;
  base::DateTime moment_;
  bool waiting_ = false;
  bool result_ = false;
};

// The wait without a window: starts it for `send_time` and sleeps on
// `alarm` until the moment; false when the send time was refused, or had
// passed and the answer to "Send now?" was No.
bool SendLaterWithoutWindow(TformLater& form, std::string_view send_time, base::Alarm& alarm);

}  // namespace emc::app
