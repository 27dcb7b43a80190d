// The session window offscreen: what it shows of a session, the details
// panel, and no close while the modem resets.
//
// With EMC_SCREENSHOT_DIR set, the window is saved as session-window.png in
// that folder (the picture in docs/).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "comm/poll_event_loop.h"
#include "gui/form_password.h"
#include "gui/form_progress.h"
#include "tests/support/qt_test_application.h"

namespace emc::gui {
namespace {

class SessionWindowTest : public ::testing::Test {
 protected:
  QApplication& application = emc::testing::TestApplication();
  comm::PollEventLoop loop;
  TformProgress window{loop};
};

TEST_F(SessionWindowTest, ShowsTheSessionAsItGoes) {
  EXPECT_EQ(window.windowTitle(), "Progress Indicator");
  EXPECT_EQ(window.AbortButton()->text(), "&Abort");
  EXPECT_EQ(window.RecordBox()->text(), "&Record");
  window.ShowStatus("Navigating Menu");
  window.ShowAttemptsLeft("2");
  window.ShowProgress(35);
  window.ShowTerminalText("\r\nlogin: SUB001\r\nPassword: ********\r\n");
  EXPECT_EQ(window.StatusLine()->text(), "Navigating Menu");
  EXPECT_EQ(window.AttemptsLeft()->text(), "2");
  EXPECT_EQ(window.Meter()->value(), 35);
  EXPECT_EQ(window.Terminal()->toPlainText(), "\nlogin: SUB001\nPassword: ********\n");
}

TEST_F(SessionWindowTest, DetailsShowTheTerminalPanel) {
  window.show();
  EXPECT_TRUE(window.DetailPanel()->isHidden());
  EXPECT_EQ(window.DetailsButton()->text(), "&Show Details");
  window.DetailsButton()->click();
  EXPECT_FALSE(window.DetailPanel()->isHidden());
  EXPECT_EQ(window.DetailsButton()->text(), "&Hide Details");
  EXPECT_EQ(window.size(), QSize(530, 435));

  window.ShowStatus("Downloading Report");
  window.ShowAttemptsLeft("2");
  window.ShowProgress(60);
  window.ShowLights(comm::StatusLights{true, true, false, true, true});
  window.ShowTerminalText(
      "ATZ\r\nOK\r\nATDT9,5551234\r\nCONNECT 57600\r\n\r\nlogin: SUB001\r\nPassword: "
      "********\r\n\r\nAECN: START\r\nCommand: @sndzmodem\r\nready to RECEIVE\r\n"
      "FILE RECEIVED\r\nMAILIT\r\nSENDING REPORT/MAIL\r\n");
  window.ShowTransfer(comm::TransferProgress{48213, "RIR1.997", 5120});
  const QPixmap shot = window.grab();
  EXPECT_FALSE(shot.isNull());
  if (const char* folder = std::getenv("EMC_SCREENSHOT_DIR")) {
    EXPECT_TRUE(shot.save(
        QString::fromStdString((std::filesystem::path(folder) / "session-window.png").string())));
  }

  window.DetailsButton()->click();
  EXPECT_TRUE(window.DetailPanel()->isHidden());
  EXPECT_EQ(window.DetailsButton()->text(), "&Show Details");
  EXPECT_EQ(window.size(), QSize(427, 154));
}

TEST_F(SessionWindowTest, ResettingDisablesAbortAndRefusesClose) {
  window.show();
  window.ShowResetting(true);
  EXPECT_FALSE(window.AbortButton()->isEnabled());
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  window.ShowResetting(false);
  EXPECT_TRUE(window.AbortButton()->isEnabled());
}

TEST(PasswordDialogTest, TakesANewPasswordTypedTwiceTheSame) {
  emc::testing::TestApplication();
  TPasswordDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Password Dialog");
  std::vector<QString> labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels.push_back(label->text());
  for (const char* text : {"Password1", "Enter new password:"}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), QString(text)), labels.end()) << text;
  }
  EXPECT_NE(dialog.findChild<QGroupBox*>()->title(), QString());
  EXPECT_TRUE(dialog.Reason()->text().contains("expired"));
  // The caption shows whole.
  dialog.show();
  EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) * 2);

  EXPECT_EQ(dialog.NewPassword()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.Confirmation()->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  dialog.NewPassword()->setText("NEWPW123");
  dialog.Confirmation()->setText("NEWPW124");
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_TRUE(dialog.Mismatch()->isVisible());
  dialog.Confirmation()->setText("NEWPW123");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  EXPECT_FALSE(dialog.Mismatch()->isVisible());
}

}  // namespace
}  // namespace emc::gui
