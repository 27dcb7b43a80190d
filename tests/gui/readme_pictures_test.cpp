// The windows a billing clerk meets, over the demo practice, as the clerk
// sees them: the main window of a fresh demo, a claim run driven window by
// window (the selection questions, the verification report, the claim-file
// dialog, Send Later), the remittance tracker with a claim loaded and the
// acknowledgement of the demo's claim file. Each test checks what its
// windows show of the demo.
//
// With EMC_SCREENSHOT_DIR set, every window is also saved as the README's
// picture of it in that folder (docs/ in the source), its caption drawn
// above it as a title bar: QWidget::grab leaves out the window manager's
// frame. The README gives the command.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/claim_run.h"
#include "app/received_reports.h"
#include "app/startup.h"
#include "base/scripted_claim_dialogs.h"
#include "gui/form_ansi_main.h"
#include "gui/form_later.h"
#include "gui/form_rebill.h"
#include "gui/form_remittance.h"
#include "gui/form_rep_questions.h"
#include "gui/main_window.h"
#include "gui/received_report_windows.h"
#include "gui/report_preview.h"
#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/scripted_selection_questions.h"
#include "practice_db/security_settings.h"
#include "remittance/remittance_import.h"
#include "reports/report_filing.h"
#include "reports/x12_reader.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/received_x12.h"
#include "tests/support/startup_host.h"
#include "tools/x12_returns/practice_remittance.h"
#include "tools/x12_returns/return_files.h"
#include "verify/verification_report.h"

namespace emc::gui {
namespace {

namespace fs = std::filesystem;

// Saves the window as `name` in EMC_SCREENSHOT_DIR, under a title bar with
// its caption; checks the grab either way.
void TakePicture(QWidget& window, const char* name) {
  QApplication::processEvents();
  const QPixmap body = window.grab();
  ASSERT_FALSE(body.isNull()) << name;
  const char* folder = std::getenv("EMC_SCREENSHOT_DIR");
  if (folder == nullptr) return;
  QFont title_font = window.font();
  title_font.setBold(true);
  const int bar = QFontMetrics(title_font).height() + 12;
  QImage picture(body.width(), body.height() + bar, QImage::Format_ARGB32);
  picture.fill(QColor(0x3a, 0x4a, 0x5e));
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  painter.setFont(title_font);
  painter.drawText(QRect(10, 0, body.width() - 20, bar), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  painter.drawPixmap(0, bar, body);
  painter.end();
  EXPECT_TRUE(picture.save(QString::fromStdString((fs::path(folder) / name).string()))) << name;
}

// Plays the clerk at the modal windows of a command: each modal window that
// opens is handed to `act` once it shows, which looks at it (and takes its
// picture) and answers it.
class Clerk {
 public:
  explicit Clerk(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || modal == last_ || !modal->isVisible()) return;
      last_ = modal;
      seen.push_back(modal->objectName().toStdString());
      act_(modal);
    });
    timer_.start();
  }

  std::vector<std::string> seen;  // the modal windows' names, in order

 private:
  std::function<void(QWidget*)> act_;
  QTimer timer_;
  QWidget* last_ = nullptr;
};

// A demo practice of a few claims on a fresh workstation, started as the
// practice program starts the program: "RIR1" and the practice folder. The
// clock stands at the afternoon the program was built, after the demo's
// claims were made.
class ReadmePicturesTest : public ::testing::Test {
 protected:
  ReadmePicturesTest() : practice_folder_(env_.folder().Sub("practice")) {
    testing::TestApplication();
    env_.clock.Set(base::DateTime{base::Date{2009, 4, 8}, 14, 5, 0});
    {
      const std::unique_ptr<db::Connection> admin =
          db::CreatePractice(practice_folder_, db::SecuritySettings{});
      summary_ = db::FillDemoPractice(*admin, {20, 1});
    }
    state_ = std::make_unique<app::MainWindowState>(
        env_.host(), app::CommandLine({"RIR1", practice_folder_}));
    env_.ui.SetAnswerYesToEverything(true);
  }

  fs::path Emc(const std::string& name) const { return fs::path(state_->folders().emc) / name; }

  testing::StartupHost env_;
  const std::string practice_folder_;
  db::DemoPracticeSummary summary_;
  std::unique_ptr<app::MainWindowState> state_;
};

// Electronic Remittance as a fresh demo shows it: no remittance program lies
// beside the program yet.
TEST_F(ReadmePicturesTest, TheMainWindowOfAFreshDemo) {
  TformX12main window(*state_);
  window.show();
  EXPECT_EQ(window.ReceiverLabel()->text(), "Indiana AdminaStar");
  EXPECT_FALSE(window.Button(app::MainCommand::kElectronicRemittance)->isEnabled());
  EXPECT_TRUE(window.Button(app::MainCommand::kSendPrimaryClaims)->isEnabled());
  TakePicture(window, "main-window.png");
}

// "Send Primary Claims" as the clerk goes through it: the questions taken
// as they come, the verification report's first page of claims, the file
// made, and Send Later, cancelled.
TEST_F(ReadmePicturesTest, AClaimRunWindowByWindow) {
  TformX12main main_window(*state_);
  main_window.show();
  RepQuestionsDialog questions(state_->practice().AdsConnection(), env_.ui, env_.clock, {},
                               &main_window);
  QtClaimFileDialog claim_file_dialog(&main_window);
  QtRebillDialog rebill_dialog(env_.ui, &main_window);
  QtReportViewer preview(&main_window);
  app::ClaimRunWindows windows{
      questions, claim_file_dialog, rebill_dialog,
      verify::ShowVerificationReportIn(state_->practice(), env_.clock, preview)};
  bool send_later_shown = false;
  windows.send_later = [&] {
    app::TformLater later(env_.clock, env_.ui);
    FormLater form(later, &main_window);
    form.exec();
    send_later_shown = true;
    return later.result();
  };

  std::string claims_line;
  Clerk clerk([&](QWidget* window) {
    if (window->objectName() == "TformRepQuestions") {
      TakePicture(*window, "selection-questions.png");
      window->findChild<QPushButton*>("btnOK")->click();
    } else if (auto* report = qobject_cast<ReportPreviewDialog*>(window)) {
      report->resize(900, 760);
      report->NextButton()->click();  // the first page of claims
      TakePicture(*report, "verification-report.png");
      report->CloseButton()->click();
    } else if (auto* dialog = qobject_cast<FormAnsiMain*>(window)) {
      claims_line = dialog->lbContents()->text().toStdString();
      TakePicture(*dialog, "claim-file.png");
      dialog->SendLaterButton()->setChecked(true);
      dialog->OkButton()->click();
    } else if (auto* later = qobject_cast<FormLater*>(window)) {
      TakePicture(*later, "send-later.png");
      later->CancelButton()->click();
    } else {
      window->close();
    }
  });
  app::ClaimCommands claims(app::ClaimRunEnvironmentOf(*state_), std::move(windows));
  claims.btnSendNowClick();

  EXPECT_EQ(clerk.seen, (std::vector<std::string>{"TformRepQuestions", "PreviewReport",
                                                  "TformANSIMain", "TformLater"}));
  EXPECT_TRUE(send_later_shown);
  // What the file holds: the demo's claims (more after splits), their total.
  EXPECT_GE(std::atoi(claims_line.c_str()), summary_.primary_claims) << claims_line;
  EXPECT_NE(claims_line.find(" claims, total $"), std::string::npos) << claims_line;
}

// The tracker with a claim loaded, after the primary payers' remittance of
// the demo's secondary claims was received and imported.
TEST_F(ReadmePicturesTest, TheRemittanceTrackerWithAClaimLoaded) {
  const std::optional<tools::PracticeRemittance> remittance =
      tools::RemittanceOfSecondaryReadyClaims(state_->practice(), "RIR1");
  ASSERT_TRUE(remittance && !remittance->text.empty());
  testing::WriteWholeFile(Emc("received.835"), remittance->text);
  ASSERT_TRUE(reports::TX12Obj(Emc("received.835"), false, Emc("received.EOB")).Normalize());
  remittance::ImportRemittanceTracking(state_->practice().AdsConnection(), env_.ui,
                                       Emc("received.EOB").string());

  TFormRemittance tracker(state_->practice(), env_.ui, {});
  ASSERT_TRUE(tracker.Start());
  tracker.resize(1160, 640);
  tracker.show();
  ASSERT_GT(tracker.ClaimBox()->count(), 0);
  tracker.ChooseClaim(tracker.ClaimBox()->itemText(0));
  EXPECT_TRUE(tracker.tracker().editing());
  EXPECT_FALSE(tracker.Box("edInsPaid")->text().isEmpty());
  // The payer's adjustments of the claim's lines came with the remittance.
  EXPECT_GT(tracker.Grid()->rowCount(), 0);
  TakePicture(tracker, "remittance-tracker.png");
}

// The demo's claim file as the receiver acknowledges it, filed as a session
// files it: the printed report in the preview.
TEST_F(ReadmePicturesTest, TheAcknowledgementOfTheDemosClaimFile) {
  db::ScriptedSelectionQuestions questions(env_.ui, env_.clock);
  base::ScriptedClaimFileDialog claim_file_dialog;
  base::ScriptedRebillDialog rebill_dialog(env_.ui);
  app::ClaimCommands claims(app::ClaimRunEnvironmentOf(*state_),
                            app::ClaimRunWindows{questions, claim_file_dialog, rebill_dialog});
  claims.btnSendNowClick();
  ASSERT_FALSE(claims.prepared().send_file.empty());
  const std::vector<tools::ReturnFile> returned =
      tools::MakeReturnFiles(testing::ReadWholeFile(claims.prepared().send_file), {});
  ASSERT_FALSE(returned.empty());
  testing::WriteWholeFile(Emc("ANSI1.RPT"), returned[0].text);

  TformX12main main_window(*state_);
  main_window.show();
  QtReportViewer preview(&main_window, app::kHelpAcknowledgementReport);
  QtReceivedReportWindows received(&main_window);
  reports::FilingPorts ports{env_.ui,  env_.registry, env_.clock, env_.programs, received,
                             app::ReceivedReportHandlersOf(*state_, preview)};
  Clerk clerk([&](QWidget* window) {
    if (auto* report = qobject_cast<ReportPreviewDialog*>(window)) {
      report->resize(900, 760);
      TakePicture(*report, "ack-report.png");
      report->CloseButton()->click();
    } else if (auto* box = qobject_cast<TformTrans*>(window)) {
      box->OkButton()->click();
    } else {
      window->close();
    }
  });
  const reports::ReceiverFiling receiver = app::ReceiverFilingOf(*state_);
  const reports::FiledReports filed =
      reports::PrepareReceivedFiles(reports::SessionFiles(receiver, 1), receiver, ports);
  EXPECT_EQ(filed.acknowledgements, 1);
  EXPECT_EQ(clerk.seen, (std::vector<std::string>{"PreviewReport", "formTrans"}));
  const std::string text = testing::ReadWholeFile(Emc("ACK1.RPT"));
  EXPECT_NE(text.find("Acknowledgement: Accepted"), std::string::npos) << text;
}

}  // namespace
}  // namespace emc::gui
