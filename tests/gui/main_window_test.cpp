#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "app/startup.h"
#include "gui/window_width.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/startup_practice.h"

namespace emc::gui {
namespace {

using app::MainCommand;
using testing::StartupPractice;

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() { testing::TestApplication(); }

  // The window's buttons in the order they are laid out: row by row.
  static std::vector<QPushButton*> ButtonsInLayoutOrder(TformX12main& window) {
    const QList<QPushButton*> children = window.findChildren<QPushButton*>();
    std::vector<QPushButton*> buttons(children.begin(), children.end());
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
      return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return buttons;
  }
};

TEST_F(MainWindowTest, ShowsCaptionsReceiverAndButtonsInTheirOrder) {
  StartupPractice practice;
  auto state = practice.Start();
  TformX12main window(*state);
  window.adjustSize();

  EXPECT_EQ(window.windowTitle().toStdString(), "ANSI X12 - Version 14.2.9.1 4/8/2009");
  // The fixed window is wide enough for its caption.
  EXPECT_GE(window.width(), WidthForCaption(window));
  auto* group = window.findChild<QGroupBox*>("GroupBox1");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title().toStdString(), " Send electronic claims to: ");
  EXPECT_EQ(window.ReceiverLabel()->text().toStdString(), "Indiana AdminaStar");
  EXPECT_TRUE(window.ReceiverLabel()->font().bold());
  EXPECT_GT(window.ReceiverLabel()->font().pointSizeF(), window.AnsiVersionLabel()->font().pointSizeF());
  EXPECT_EQ(window.AnsiVersionLabel()->objectName().toStdString(), "lbAnsiVersion");
  EXPECT_EQ(window.AnsiVersionLabel()->text().toStdString(), "ANSI ASC X12N 837 (004010X098A1)");

  const std::vector<QPushButton*> buttons = ButtonsInLayoutOrder(window);
  ASSERT_EQ(buttons.size(), app::kMainCommandButtons.size());
  for (std::size_t n = 0; n < buttons.size(); ++n) {
    EXPECT_EQ(buttons[n]->text().toStdString(), app::kMainCommandButtons[n].caption);
    EXPECT_EQ(buttons[n]->objectName().toStdString(), app::kMainCommandButtons[n].name);
  }
}

TEST_F(MainWindowTest, EnabledStatesComeFromTheStartUp) {
  struct Case {
    const char* suffix;
    const char* program;  // in the program folder, or nullptr
    bool receive_reports;
    bool remittance;
  } cases[] = {
      {"", nullptr, true, false},
      {"AVAILITY", "QZERN.EXE", false, true},
      {"Availity", "ruva12.exe", true, true},
  };
  for (const Case& c : cases) {
    StartupPractice practice;
    practice.UpdateReceiver("RIR1", {{"Dialing Suffix", db::Value{std::string(c.suffix)}}});
    if (c.program) practice.PutProgram(c.program);
    auto state = practice.Start();
    TformX12main window(*state);
    EXPECT_EQ(window.Button(MainCommand::kReceiveReports)->isEnabled(), c.receive_reports) << c.suffix;
    EXPECT_EQ(window.Button(MainCommand::kElectronicRemittance)->isEnabled(), c.remittance);
    for (MainCommand always : {MainCommand::kSendPrimaryClaims, MainCommand::kSendSecondaryClaims,
                               MainCommand::kRebillClaims, MainCommand::kViewReports,
                               MainCommand::kHelp, MainCommand::kClose})
      EXPECT_TRUE(window.Button(always)->isEnabled());
  }
}

TEST_F(MainWindowTest, CommandWithoutHandlerSaysItIsNotAvailableYet) {
  StartupPractice practice;
  auto state = practice.Start();
  TformX12main window(*state);
  window.Button(MainCommand::kRebillClaims)->click();
  ASSERT_EQ(practice.env.ui.messages().size(), 1u);
  EXPECT_EQ(practice.env.ui.messages()[0].text, "\"Rebill Claims\" is not available yet.");
}

TEST_F(MainWindowTest, CommandRunsItsHandler) {
  StartupPractice practice;
  auto state = practice.Start();
  TformX12main window(*state);
  int runs = 0;
  window.SetCommandHandler(MainCommand::kSendPrimaryClaims, [&] { ++runs; });
  window.Button(MainCommand::kSendPrimaryClaims)->click();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(practice.env.ui.messages().empty());
}

TEST_F(MainWindowTest, CloseClosesTheWindow) {
  StartupPractice practice;
  auto state = practice.Start();
  TformX12main window(*state);
  window.show();
  ASSERT_TRUE(window.isVisible());
  window.Button(MainCommand::kClose)->click();
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, ActivationWithAnotherDataVersionEndsTheProgram) {
  StartupPractice practice;
  practice.SetDataVersion(26);
  auto state = practice.Start();
  TformX12main window(*state);
  // As in the program, the activation comes within the application's event
  // loop, which the window then ends. Ending a loop that is not running
  // would instead leave the application ending every later modal window
  // at once.
  QTimer::singleShot(0, &window, [&window] {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
  });
  QTimer give_up;
  give_up.setSingleShot(true);
  QObject::connect(&give_up, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  give_up.start(10000);
  EXPECT_EQ(QCoreApplication::exec(), 1);
  EXPECT_EQ(window.exit_code(), 1);
  ASSERT_EQ(practice.env.ui.messages().size(), 1u);
  EXPECT_NE(practice.env.ui.messages()[0].text.find("Database = 26"), std::string::npos);
}

TEST_F(MainWindowTest, MissingHelpFileIsReported) {
  StartupPractice practice;
  auto state = practice.Start();
  TformX12main window(*state);
  window.Button(MainCommand::kHelp)->click();
  ASSERT_EQ(practice.env.ui.messages().size(), 1u);
  EXPECT_EQ(practice.env.ui.messages()[0].text,
            "Cannot open the help file " + practice.env.program_folder() + "/help/index.html");
}

}  // namespace
}  // namespace emc::gui
