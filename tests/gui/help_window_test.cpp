// The help window, offscreen: F1 in each window opens the help at that
// window's own page, over the window, so that a modal window's help can be
// used while it waits.

#include "gui/help_window.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include "app/send_later.h"
#include "base/claim_file_dialog.h"
#include "base/rebill_dialog.h"
#include "base/scripted_ui.h"
#include "gui/form_ansi_main.h"
#include "gui/form_later.h"
#include "gui/form_rebill.h"
#include "gui/form_remittance.h"
#include "gui/received_report_windows.h"
#include "gui/report_preview.h"
#include "tests/support/claim_practice.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/received_x12.h"

namespace emc::gui {
namespace {

std::string PageShown() {
  HelpWindow* help = OpenHelpWindow();
  if (help == nullptr || !help->isVisible()) return "";
  return help->Browser()->source().fileName().toStdString();
}

class HelpWindowTest : public ::testing::Test {
 protected:
  HelpWindowTest() {
    testing::TestApplication();
    SetHelpFolder((std::filesystem::path(EMC_SOURCE_DIR) / "docs" / "help").string());
  }

  // Shows `window`, presses F1 in it and returns the page the help shows.
  static std::string F1In(QWidget& window) {
    // The help of the window before is closed first, as a person would.
    if (HelpWindow* open = OpenHelpWindow()) open->close();
    QApplication::processEvents();
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    HelpWindow* help = OpenHelpWindow();
    EXPECT_NE(help, nullptr);
    if (help != nullptr) {
      EXPECT_EQ(help->parentWidget(), &window);
    }
    const std::string page = PageShown();
    // Hidden again: a modal window left open would keep the next one from
    // its keys.
    window.hide();
    return page;
  }
};

TEST_F(HelpWindowTest, F1OpensEachWindowsOwnPage) {
  base::ScriptedUserInterface ui;
  base::TformANSIMain claim_file;
  FormAnsiMain claim_file_window(claim_file);
  EXPECT_EQ(F1In(claim_file_window), "claim-file.html");
  EXPECT_EQ(OpenHelpWindow()->windowTitle().toStdString(),
            "EMCDX12 Help - Creating Electronic Claims File");

  base::TformRebill rebill;
  FormRebill rebill_window(rebill, ui);
  EXPECT_EQ(F1In(rebill_window), "rebill.html");

  testing::FixedClock clock(testing::ClaimPractice::StartTime());
  app::TformLater later(clock, ui);
  FormLater later_window(later);
  EXPECT_EQ(F1In(later_window), "send-later.html");

  ReportPreviewDialog preview(reports::PreparedReport{});
  EXPECT_EQ(F1In(preview), "verification-report.html");
  ReportPreviewDialog acknowledgement(reports::PreparedReport{}, nullptr,
                                      app::kHelpAcknowledgementReport);
  EXPECT_EQ(F1In(acknowledgement), "acknowledgement-report.html");

  testing::ScratchFolder folder;
  testing::WriteWholeFile(folder.path() / "RIR11.RPT", "a report\r\n");
  TextViewerWindow viewer(QString::fromStdString((folder.path() / "RIR11.RPT").string()));
  EXPECT_EQ(F1In(viewer), "view-reports.html");
}

TEST_F(HelpWindowTest, TheTrackersHelpOpensItsPage) {
  testing::ClaimPractice p;
  p.AddClaim({{"Secondary Billing Method", std::string("E")},
              {"Claim Status 2", std::string("1")}});
  base::ScriptedUserInterface ui;
  std::unique_ptr<TFormRemittance> window;
  window = std::make_unique<TFormRemittance>(
      p.dm(), ui, [&window](int topic) { OpenHelp(topic, window.get()); });
  ASSERT_TRUE(window->Start());
  EXPECT_EQ(F1In(*window), "remittance-tracker.html");
  QTest::mouseClick(window->HelpButton(), Qt::LeftButton);
  EXPECT_EQ(PageShown(), "remittance-tracker.html");
  // A link leads on, and Contents back to the start.
  OpenHelpWindow()->Browser()->setSource(QUrl("crosswalk.html"));
  EXPECT_EQ(PageShown(), "crosswalk.html");
}

}  // namespace
}  // namespace emc::gui
