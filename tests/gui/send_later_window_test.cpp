// The send-later window "Send Later", offscreen, on a test clock: what it
// shows, its spin buttons and keys, OK that asks before it sends at once
// for a moment that has passed or waits minimised for one to come, what
// the restored window says while it waits, and Cancel.

#include <filesystem>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QPushButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/send_later.h"
#include "base/scripted_ui.h"
#include "gui/form_later.h"
#include "gui/wall_clock_timer.h"
#include "tests/support/claim_practice.h"
#include "tests/support/qt_test_application.h"

namespace emc::gui {
namespace {

base::DateTime At(int year, int month, int day, int hour, int minute) {
  return base::DateTime{base::Date{year, month, day}, hour, minute, 0};
}

std::string Shown(const FormLater& form, const char* box) {
  return form.Box(box)->text().toStdString();
}

// The test clock stands far in the real future, so that the real
// wall-clock timer armed for its moments never rings during a test.
class SendLaterWindowTest : public ::testing::Test {
 protected:
  QApplication& application_ = testing::TestApplication();  // before any widget
  testing::FixedClock clock{At(2099, 12, 31, 23, 50)};
  base::ScriptedUserInterface ui;
  app::TformLater state{clock, ui};
  QWidget main_window;
  FormLater form{state, &main_window};
};

// At 11:50 PM tonight's 8:00 PM has passed: the window offers tomorrow's.
TEST_F(SendLaterWindowTest, ShowsTheNowAndTheNextEightPm) {
  EXPECT_EQ(form.windowTitle(), "Send Later");
  EXPECT_EQ(Shown(form, "edCurrent"), "12/31/2099 11:50:00 PM");
  EXPECT_EQ(Shown(form, "edDate"), "01/01/2100");
  EXPECT_EQ(Shown(form, "edHour"), "8");
  EXPECT_EQ(Shown(form, "edMinute"), "00");
  EXPECT_EQ(Shown(form, "edM"), "PM");
  for (const char* box : {"edCurrent", "edDate", "edHour", "edMinute", "edM"})
    EXPECT_TRUE(form.Box(box)->isReadOnly()) << box;
  EXPECT_EQ(form.Box("edDate")->maxLength(), 10);
}

TEST_F(SendLaterWindowTest, SpinButtonsChangeTheirBoxes) {
  form.Spin("edDate", true)->click();
  EXPECT_EQ(Shown(form, "edDate"), "01/02/2100");
  form.Spin("edHour", true)->click();
  EXPECT_EQ(Shown(form, "edHour"), "9");
  form.Spin("edMinute", false)->click();
  EXPECT_EQ(Shown(form, "edMinute"), "45");
  form.Spin("edM", false)->click();
  EXPECT_EQ(Shown(form, "edM"), "AM");
  EXPECT_EQ(state.edDate, "01/02/2100");
  EXPECT_EQ(state.edHour, "9");
}

// Up and Down change the box that has the focus, as its spin buttons do.
TEST_F(SendLaterWindowTest, ArrowKeysChangeTheBoxWithTheFocus) {
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::mouseClick(form.Box("edHour"), Qt::LeftButton);
  QTest::keyClick(form.Box("edHour"), Qt::Key_Up);
  QTest::keyClick(form.Box("edHour"), Qt::Key_Up);
  EXPECT_EQ(Shown(form, "edHour"), "10");
  QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(form.focusWidget(), form.Box("edM"));
  QTest::keyClick(form.Box("edM"), Qt::Key_Down);
  EXPECT_EQ(Shown(form, "edM"), "AM");
  QTest::mouseClick(form.Box("edDate"), Qt::LeftButton);
  QTest::keyClick(form.Box("edDate"), Qt::Key_Down);
  EXPECT_EQ(Shown(form, "edDate"), "12/31/2099");
  QTest::mouseClick(form.Box("edMinute"), Qt::LeftButton);
  QTest::keyClick(form.Box("edMinute"), Qt::Key_Up);
  EXPECT_EQ(Shown(form, "edMinute"), "15");
  EXPECT_EQ(state.edHour, "10");
  EXPECT_EQ(state.edMinute, "15");
}

// A moment that has passed is sent at once only when the person says so.
TEST_F(SendLaterWindowTest, AMomentThatHasPassedAsksToSendNow) {
  form.show();
  form.Spin("edDate", false)->click();
  ui.QueueAnswer(base::Answer::kNo);
  form.OkButton()->click();
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"That time has passed. Send now?"});
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(state.waiting());
  EXPECT_FALSE(form.Timer()->active());
  ui.QueueAnswer(base::Answer::kYes);
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(state.result());
  EXPECT_FALSE(form.Timer()->active());
  EXPECT_FALSE(main_window.isMinimized());
}

TEST_F(SendLaterWindowTest, AMomentToComeIsWaitedForMinimised) {
  main_window.show();
  form.show();
  form.OkButton()->click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.isMinimized());
  EXPECT_TRUE(main_window.isMinimized());
  EXPECT_TRUE(form.Timer()->active());
  EXPECT_TRUE(state.waiting());
  // Restored, the window says what it waits for; the moment can no longer
  // be changed, and the current time goes on ticking.
  form.showNormal();
  EXPECT_TRUE(form.WaitingLine()->isVisible());
  EXPECT_EQ(form.WaitingLine()->text(), "Waiting until 01/01/2100 8:00:00 PM.");
  EXPECT_FALSE(form.OkButton()->isEnabled());
  EXPECT_FALSE(form.Spin("edDate", true)->isEnabled());
  clock.Set(At(2099, 12, 31, 23, 51));
  QTest::qWait(1300);
  EXPECT_EQ(Shown(form, "edCurrent"), "12/31/2099 11:51:00 PM");

  // A wake-up before the moment sleeps again.
  clock.Set(At(2100, 1, 1, 19, 59));
  form.TmrSendLaterTimer();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Shown(form, "edCurrent"), "01/01/2100 7:59:00 PM");
  EXPECT_TRUE(form.Timer()->active());

  clock.Set(At(2100, 1, 1, 20, 0));
  form.TmrSendLaterTimer();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(state.result());
  EXPECT_FALSE(form.Timer()->active());
}

TEST_F(SendLaterWindowTest, CancelWhileWaitingSendsNothing) {
  form.show();
  form.OkButton()->click();
  form.CancelButton()->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(state.result());
  EXPECT_FALSE(state.waiting());
  EXPECT_FALSE(form.Timer()->active());
}

// Handles events until the timer rings or `ms` milliseconds pass; true when
// it rang.
bool RingsWithin(WallClockTimer& timer, int ms) {
  bool rang = false;
  const QMetaObject::Connection connection =
      QObject::connect(&timer, &WallClockTimer::rang, [&] { rang = true; });
  const QDeadlineTimer deadline(ms);
  while (!rang && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  QObject::disconnect(connection);
  return rang;
}

TEST(WallClockTimerTest, RingsAtAMomentOfTheWallClock) {
  testing::TestApplication();
  WallClockTimer timer;
  // A moment that has passed rings at once.
  timer.Start(At(2000, 1, 1, 0, 0));
  EXPECT_TRUE(RingsWithin(timer, 2000));
  EXPECT_FALSE(timer.active());
  // One far ahead does not; a stopped timer stays silent.
  timer.Start(At(2099, 1, 1, 0, 0));
  EXPECT_FALSE(RingsWithin(timer, 200));
  timer.Start(At(2000, 1, 1, 0, 0));
  timer.Stop();
  EXPECT_FALSE(RingsWithin(timer, 200));
}

}  // namespace
}  // namespace emc::gui
