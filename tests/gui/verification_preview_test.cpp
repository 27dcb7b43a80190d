// The verification report in the Qt preview window, offscreen: the claim
// run's question opens it modally, it pages through the report, and the
// report prints and renders as PDF.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "practice_db/scripted_selection_questions.h"
#include "gui/report_painter.h"
#include "gui/report_preview.h"
#include "practice_db/claim_selection.h"
#include "reports/prepared_report.h"
#include "tests/support/billing_practice.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/selection_as_claim_run.h"
#include "verify/verification_report.h"

namespace emc::gui {
namespace {

using testing::BillingPractice;

std::string S(const char* text) { return text; }

bool HavePdftoppm() { return std::system("command -v pdftoppm > /dev/null 2>&1") == 0; }

// The pages pdftoppm makes of `pdf`, as PNG files in `folder`.
int RenderedPages(const std::filesystem::path& pdf, const std::filesystem::path& folder) {
  const std::string command = "pdftoppm -r 20 -png '" + pdf.string() + "' '" +
                              (folder / "page").string() + "'";
  if (std::system(command.c_str()) != 0) return -1;
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") ++pages;
  }
  return pages;
}

// A practice with a few claims of two providers, and the claim run's
// selection with the report offered.
class VerificationPreviewTest : public ::testing::Test {
 protected:
  VerificationPreviewTest() {
    emc::testing::TestApplication();
    p.Add("qzdia", {{"Code 1", S("401.9")}, {"Description", S("Essential hypertension")}});
    p.Add("qzrph", {{"Code", S("REF1")}, {"First Name", S("Mary")}, {"Last Name", S("Jones")}});
    p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
             {{"Policy Number #1", S("XJH883201")}, {"Group Number #1", S("GR-4410")},
              {"Referring Provider", S("REF1")}});
    p.AddProvider("DR2", {{"First Name", S("Alice")}, {"Last Name", S("Brown")},
                          {"Middle Initial", S("")}});
    for (int n = 0; n < 14; ++n) {
      const std::int64_t claim = p.AddBillableClaim(
          {{"Diagnosis Code 2", S("401.9")}, {"Provider", S(n % 3 == 0 ? "DR2" : "DR1")}});
      p.AddLine(claim, {{"Amount", 95.10}, {"Modifier 1", S("25")}, {"Diagnosis 1", true},
                        {"Diagnosis 2", true}, {"Place of Service", S("11")},
                        {"Type of Service", S("1")}, {"Units", 1.0}});
      p.AddLine(claim, {{"Amount", 28.45 + n}, {"Diagnosis 2", true}, {"Place of Service", S("11")},
                        {"Units", 1.0}});
    }
  }

  // The report as the claim run prepares it: the lines follow the claims.
  reports::PreparedReport Prepare() {
    p.dm().tblTransaction.SetIndexName("idxClaim");
    p.dm().tblTransaction.SetMaster(&p.dm().tblClaim, "Claim Number");
    reports::PreparedReport report = verify::PrepareVerificationReport(
        p.dm(),
        {"ANSI837", p.dm().PracticeFolder() + "/EMC/8.TCH", testing::PrimaryRun(), "", {}},
        p.clock().Now());
    p.dm().tblTransaction.SetMaster(nullptr, "");
    return report;
  }

  BillingPractice p;
};

TEST_F(VerificationPreviewTest, ThePreviewPagesThroughTheReport) {
  const reports::PreparedReport report = Prepare();
  ASSERT_GE(report.page_count(), 3);
  ReportPreviewDialog preview(report);
  preview.show();

  EXPECT_EQ(preview.windowTitle().toStdString(), "Preview Report");
  EXPECT_TRUE(preview.isModal());
  const std::string of = " of " + std::to_string(report.page_count());
  EXPECT_EQ(preview.PageLabel()->text().toStdString(), "Page 1" + of);
  EXPECT_FALSE(preview.PriorButton()->isEnabled());
  EXPECT_TRUE(preview.NextButton()->isEnabled());
  EXPECT_EQ(preview.PageImage()->pixmap().size(), QSize(816, 1056));

  preview.NextButton()->click();
  EXPECT_EQ(preview.current_page(), 1);
  EXPECT_EQ(preview.PageLabel()->text().toStdString(), "Page 2" + of);
  EXPECT_TRUE(preview.PriorButton()->isEnabled());

  preview.LastButton()->click();
  EXPECT_EQ(preview.current_page(), report.page_count() - 1);
  EXPECT_FALSE(preview.NextButton()->isEnabled());
  EXPECT_FALSE(preview.LastButton()->isEnabled());
  preview.PriorButton()->click();
  EXPECT_EQ(preview.current_page(), report.page_count() - 2);
  preview.FirstButton()->click();
  EXPECT_EQ(preview.current_page(), 0);

  // The title page and a page of claims differ.
  const QImage title = preview.PageImage()->pixmap().toImage();
  preview.NextButton()->click();
  EXPECT_NE(preview.PageImage()->pixmap().toImage(), title);

  EXPECT_FALSE(preview.grab().isNull());
  preview.CloseButton()->click();
  EXPECT_EQ(preview.result(), QDialog::Accepted);
}

// Every button has a key of its own (Alt+R goes back a page, Alt+P prints),
// and a page opens at its top whichever way the person went to it.
TEST_F(VerificationPreviewTest, EveryButtonHasItsKeyAndEveryPageOpensAtItsTop) {
  const reports::PreparedReport report = Prepare();
  ReportPreviewDialog preview(report);
  preview.resize(900, 600);
  preview.show();
  preview.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  QSet<QKeySequence> keys;
  for (QPushButton* button : {preview.FirstButton(), preview.PriorButton(), preview.NextButton(),
                              preview.LastButton(), preview.PrintButton(),
                              preview.CloseButton()}) {
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    EXPECT_FALSE(key.isEmpty()) << button->text().toStdString();
    EXPECT_FALSE(keys.contains(key)) << button->text().toStdString();
    keys.insert(key);
  }
  EXPECT_EQ(QKeySequence::mnemonic(preview.PrintButton()->text()), QKeySequence("Alt+P"));
  // Enter closes the preview; it never prints.
  EXPECT_TRUE(preview.CloseButton()->isDefault());
  EXPECT_FALSE(preview.PrintButton()->autoDefault());

  auto* scroll = preview.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  for (QPushButton* button : {preview.NextButton(), preview.LastButton(), preview.PriorButton(),
                              preview.FirstButton()}) {
    bar->setValue(bar->maximum());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(bar->value(), 0) << button->text().toStdString();
  }
  // A button's key presses it a moment later, as a click shows.
  bar->setValue(bar->maximum());
  QTest::keyClick(&preview, Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview.current_page() == 1; }, 2000));
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(&preview, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return preview.current_page() == 0; }, 2000));
}

TEST_F(VerificationPreviewTest, TheClaimRunsQuestionOpensTheModalPreview) {
  p.ui.QueueAnswer(base::Answer::kYes);  // view the report
  p.ui.QueueAnswer(base::Answer::kNo);   // do not go on
  db::ScriptedSelectionQuestions questions(p.ui, p.clock());
  QtReportViewer viewer;

  std::string caption;
  std::string page_after_next;
  // Polls until the preview's own modal loop shows it: the report is
  // prepared first, which may take several turns of the event loop.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<ReportPreviewDialog*>(QApplication::activeModalWidget());
    if (preview == nullptr || !preview->isVisible()) return;
    poll.stop();
    caption = preview->windowTitle().toStdString();
    preview->NextButton()->click();
    page_after_next = preview->PageLabel()->text().toStdString();
    preview->CloseButton()->click();
  });
  poll.start();
  bool stop = false;
  const bool go_on = testing::SelectAsClaimRun(
      p.dm(),
      {p.ui, p.clock(), questions, verify::ShowVerificationReportIn(p.dm(), p.clock(), viewer)},
      testing::PrimaryRun(), "ANSI837", stop);

  EXPECT_EQ(caption, "Preview Report");
  EXPECT_EQ(page_after_next.rfind("Page 2 of ", 0), 0u) << page_after_next;
  EXPECT_FALSE(go_on);
  EXPECT_TRUE(stop);
  EXPECT_EQ(p.ui.MessageTexts().back(), "Do you want to continue with the transmission?");
}

TEST_F(VerificationPreviewTest, TheReportRendersAsPdf) {
  const reports::PreparedReport report = Prepare();
  const std::filesystem::path folder = p.folder().path() / "pdf";
  std::filesystem::create_directories(folder);
  const std::filesystem::path pdf = folder / "verification.pdf";
  ASSERT_TRUE(WriteReportPdf(report, QString::fromStdString(pdf.string())));

  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm is not installed";
  EXPECT_EQ(RenderedPages(pdf, folder), report.page_count());
}

TEST_F(VerificationPreviewTest, PrintingTakesThePagesAsked) {
  const reports::PreparedReport report = Prepare();
  const std::filesystem::path folder = p.folder().path() / "printed";
  std::filesystem::create_directories(folder);
  const std::filesystem::path pdf = folder / "printed.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(PrintReportPages(report, printer, 1, 2));
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm is not installed";
  EXPECT_EQ(RenderedPages(pdf, folder), 2);
}

TEST(PageImageTest, TextsAndRulesLandInsideTheMargins) {
  emc::testing::TestApplication();
  reports::PreparedReport report;
  reports::PrintedBand band{"band", 48, 40, {}, {}};
  band.texts.push_back({"text", 48, 48, 300, 20, "WWWWWWWW", {"Arial", 14, true}, reports::Align::kLeft});
  band.rules.push_back({48, 80, 720});
  report.pages.push_back({{band}});
  const QImage image = RenderPageImage(report, 0);
  ASSERT_EQ(image.size(), QSize(816, 1056));
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
  EXPECT_TRUE(dark(400, 80)) << "the rule";
  EXPECT_FALSE(dark(20, 80)) << "the left margin";
  int inked = 0;
  for (int y = 48; y < 68; ++y) {
    for (int x = 48; x < 348; ++x) inked += dark(x, y) ? 1 : 0;
  }
  EXPECT_GT(inked, 50) << "the text";
}

}  // namespace
}  // namespace emc::gui
