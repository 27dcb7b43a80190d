// The send-later window's rules with a test clock: the boxes at start, the
// spin buttons, the send time made at OK and refused when it cannot be
// read, and the wait that sleeps until the moment and looks at the clock on
// every wake-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/send_later.h"
#include "base/scripted_ui.h"
#include "tests/support/claim_practice.h"

namespace emc::app {
namespace {

using testing::FixedClock;

base::DateTime At(int year, int month, int day, int hour, int minute, int second = 0) {
  return base::DateTime{base::Date{year, month, day}, hour, minute, second};
}

// An alarm over the test clock: each sleep moves the clock on by `step`, or
// to the moment itself when no step is set, as a machine would wake.
class TestAlarm : public base::Alarm {
 public:
  explicit TestAlarm(FixedClock& clock) : clock_(clock) {}
  void SleepUntil(const base::DateTime& moment) override {
    sleeps.push_back(moment);
    if (step_minutes == 0) {
      clock_.Set(moment);
      return;
    }
    base::DateTime now = clock_.Now();
    now.minute += step_minutes;
    now.hour += now.minute / 60;
    now.minute %= 60;
    clock_.Set(now);
  }
  int step_minutes = 0;
  std::vector<base::DateTime> sleeps;

 private:
  FixedClock& clock_;
};

class SendLaterTest : public ::testing::Test {
 protected:
  FixedClock clock{At(2009, 4, 8, 14, 5, 9)};
  base::ScriptedUserInterface ui;
  TformLater form{clock, ui};
  TestAlarm alarm{clock};
};

TEST_F(SendLaterTest, ANewWindowOffersEightPmToday) {
  EXPECT_EQ(form.edCurrent, "04/08/2009 2:05:09 PM");
  EXPECT_EQ(form.edDate, "04/08/2009");
  EXPECT_EQ(form.edHour, "8");
  EXPECT_EQ(form.edMinute, "00");
  EXPECT_EQ(form.edM, "PM");
  EXPECT_FALSE(form.result());
  EXPECT_FALSE(form.waiting());
}

TEST_F(SendLaterTest, HourSpinsRoundTwelve) {
  struct Case {
    const char* hour;
    bool up;
    const char* after;
  } cases[] = {{"12", true, "1"}, {"11", true, "12"}, {"8", true, "9"},
               {"1", false, "12"}, {"12", false, "11"}, {"8", false, "7"}};
  for (const Case& c : cases) {
    form.edHour = c.hour;
    form.SpinHour(c.up);
    EXPECT_EQ(form.edHour, c.after) << c.hour << (c.up ? " up" : " down");
  }
}

TEST_F(SendLaterTest, MinuteSpinsByQuarters) {
  struct Case {
    const char* minute;
    bool up;
    const char* after;
  } cases[] = {{"00", true, "15"}, {"15", true, "30"}, {"30", true, "45"}, {"45", true, "00"},
               {"00", false, "45"}, {"15", false, "00"}, {"30", false, "15"}, {"45", false, "30"}};
  for (const Case& c : cases) {
    form.edMinute = c.minute;
    form.SpinMinute(c.up);
    EXPECT_EQ(form.edMinute, c.after) << c.minute << (c.up ? " up" : " down");
  }
}

TEST_F(SendLaterTest, AQuarterPastTwelveFortyFiveLeavesTheHour) {
  form.edHour = "12";
  form.edMinute = "45";
  form.SpinMinute(true);
  EXPECT_EQ(form.edMinute, "00");
  EXPECT_EQ(form.edHour, "12");
  EXPECT_EQ(form.edM, "PM");
}

TEST_F(SendLaterTest, EitherAmPmSpinFlipsIt) {
  form.SpinM();
  EXPECT_EQ(form.edM, "AM");
  form.SpinM();
  EXPECT_EQ(form.edM, "PM");
  form.edM = "";
  form.SpinM();
  EXPECT_EQ(form.edM, "AM");
}

TEST_F(SendLaterTest, DateSpinsAcrossMonthsAndYears) {
  struct Case {
    const char* date;
    bool up;
    const char* after;
  } cases[] = {{"12/31/2008", true, "01/01/2009"}, {"01/01/2009", false, "12/31/2008"},
               {"02/28/2008", true, "02/29/2008"}, {"02/28/2009", true, "03/01/2009"},
               {"03/01/2008", false, "02/29/2008"}, {"04/30/2009", true, "05/01/2009"}};
  for (const Case& c : cases) {
    form.edDate = c.date;
    form.SpinDate(c.up);
    EXPECT_EQ(form.edDate, c.after) << c.date << (c.up ? " up" : " down");
  }
}

TEST_F(SendLaterTest, OkMakesTheSendTimeAndWaits) {
  ASSERT_TRUE(form.btnOKClick());
  EXPECT_EQ(form.send_time(), "04/08/2009 8:00:00 PM");
  EXPECT_EQ(form.moment(), At(2009, 4, 8, 20, 0));
  EXPECT_TRUE(form.waiting());
  EXPECT_FALSE(form.TmrSendLaterTimer());
  EXPECT_FALSE(form.result());
}

// A moment that has passed is never sent without a word: the person is
// asked, and No leaves the window as it was.
TEST_F(SendLaterTest, APastMomentAsksToSendNow) {
  form.SpinDate(false);
  ui.QueueAnswer(base::Answer::kNo);
  EXPECT_FALSE(form.btnOKClick());
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"That time has passed. Send now?"});
  EXPECT_FALSE(form.waiting());
  EXPECT_FALSE(form.result());
  EXPECT_EQ(form.edDate, "04/07/2009");

  ui.QueueAnswer(base::Answer::kYes);
  ASSERT_TRUE(form.btnOKClick());
  EXPECT_TRUE(form.result());
  EXPECT_FALSE(form.waiting());

  TformLater headless(clock, ui);
  ui.QueueAnswer(base::Answer::kYes);
  EXPECT_TRUE(SendLaterWithoutWindow(headless, "04/08/2009 2:00 PM", alarm));
  EXPECT_TRUE(alarm.sleeps.empty());
  TformLater declined(clock, ui);
  ui.QueueAnswer(base::Answer::kNo);
  EXPECT_FALSE(SendLaterWithoutWindow(declined, "04/08/2009 2:00 PM", alarm));
  EXPECT_FALSE(declined.result());
}

// The window opens on a moment ahead: once tonight's 8:00 PM has passed,
// tomorrow's.
TEST_F(SendLaterTest, AfterEightPmTheWindowOffersTomorrowNight) {
  const struct {
    base::DateTime now;
    const char* date;
  } cases[] = {{At(2009, 4, 8, 19, 59, 59), "04/08/2009"},
               {At(2009, 4, 8, 20, 0, 0), "04/09/2009"},
               {At(2009, 12, 31, 23, 30, 0), "01/01/2010"}};
  for (const auto& c : cases) {
    clock.Set(c.now);
    TformLater later(clock, ui);
    EXPECT_EQ(later.edDate, c.date) << later.edCurrent;
    EXPECT_EQ(later.edHour, "8");
    EXPECT_EQ(later.edM, "PM");
  }
}

TEST_F(SendLaterTest, WhileWaitingItSaysUntilWhen) {
  EXPECT_EQ(form.WaitingText(), "");
  ASSERT_TRUE(form.btnOKClick());
  EXPECT_EQ(form.WaitingText(), "Waiting until 04/08/2009 8:00:00 PM.");
  clock.Set(At(2009, 4, 8, 14, 6, 0));
  form.RefreshNow();
  EXPECT_EQ(form.edCurrent, "04/08/2009 2:06:00 PM");
  form.Cancel();
  EXPECT_EQ(form.WaitingText(), "");
}

TEST_F(SendLaterTest, TheWaitSleepsUntilTheMomentOnce) {
  ASSERT_TRUE(SendLaterWithoutWindow(form, "04/08/2009 8:15 PM", alarm));
  EXPECT_EQ(alarm.sleeps, std::vector<base::DateTime>{At(2009, 4, 8, 20, 15)});
  EXPECT_TRUE(form.result());
  EXPECT_EQ(form.edCurrent, "04/08/2009 8:15:00 PM");
}

TEST_F(SendLaterTest, AnEarlyWakeUpSleepsAgain) {
  // The machine wakes (a signal, the clock set back) before the moment:
  // the clock is read again and the wait goes on.
  alarm.step_minutes = 20;
  clock.Set(At(2009, 4, 8, 19, 30));
  ASSERT_TRUE(SendLaterWithoutWindow(form, "04/08/2009 8:00 PM", alarm));
  EXPECT_EQ(alarm.sleeps.size(), 2u);
  EXPECT_EQ(form.edCurrent, "04/08/2009 8:10:00 PM");
}

TEST_F(SendLaterTest, CancelEndsTheWaitWithoutTheResult) {
  ASSERT_TRUE(form.btnOKClick());
  form.Cancel();
  EXPECT_FALSE(form.waiting());
  clock.Set(At(2009, 4, 9, 0, 0));
  EXPECT_FALSE(form.TmrSendLaterTimer());
  EXPECT_FALSE(form.result());
}

TEST_F(SendLaterTest, ASendTimeThatCannotBeReadIsRefused) {
  const char* texts[] = {"",
                         "tomorrow",
                         "04/08/2009",
                         "04/08/2009 8:00",
                         "04/08/2009 8 PM",
                         "04/08/2009 13:00 PM",
                         "04/08/2009 0:15 AM",
                         "04/08/2009 8:60 PM",
                         "04/08/2009 8:00:61 PM",
                         "04/08/2009 8:00 XM",
                         "13/01/2009 8:00 PM",
                         "02/30/2009 8:00 PM",
                         "2009-04-08 8:00 PM",
                         "04/08/2009 8:00 PM extra"};
  for (const char* text : texts) {
    ui = {};
    TformLater later(clock, ui);
    EXPECT_FALSE(SendLaterWithoutWindow(later, text, alarm)) << text;
    EXPECT_FALSE(later.waiting()) << text;
    ASSERT_EQ(ui.messages().size(), 1u) << text;
    EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kError);
    EXPECT_EQ(ui.messages()[0].text, std::string("The send time \"") + text +
                                         "\" is not a date and time like 04/08/2009 8:00 PM.");
  }
  EXPECT_TRUE(alarm.sleeps.empty());
}

TEST_F(SendLaterTest, SendTimesAreReadInTwelveHours) {
  struct Case {
    const char* text;
    base::DateTime moment;
  } cases[] = {{"04/08/2009 8:00 PM", At(2009, 4, 8, 20, 0)},
               {"4/8/2009 12:15 am", At(2009, 4, 8, 0, 15)},
               {"04/08/2009 12:00:30 PM", At(2009, 4, 8, 12, 0, 30)},
               {"12/31/2009  11:45  AM", At(2009, 12, 31, 11, 45)}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSendTime(c.text), c.moment) << c.text;
    EXPECT_EQ(ParseSendTime(SendTimeText(c.moment)), c.moment) << c.text;
  }
}

}  // namespace
}  // namespace emc::app
