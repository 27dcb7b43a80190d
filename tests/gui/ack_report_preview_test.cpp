// The functional acknowledgement report in the Qt preview window,
// offscreen: a 997 that rejects segments of a run, looked up in the run's
// match file, pages through and renders as PDF.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

#include "gui/report_painter.h"
#include "gui/report_preview.h"
#include "reports/functional_ack_report.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/scratch_folder.h"

namespace emc::gui {
namespace {

const std::filesystem::path kData = std::filesystem::path(EMC_SOURCE_DIR) / "tests/data/reports";

class AckReportPreviewTest : public ::testing::Test {
 protected:
  AckReportPreviewTest() {
    emc::testing::TestApplication();
    std::filesystem::copy_file(kData / "2.TCH", emc_.path() / "2.TCH");
  }

  reports::PreparedReport Prepare() {
    return reports::PrepareFunctionalAckReport(kData / "rejected_claims.997", "ACK1.RPT",
                                               emc_.path(),
                                               base::DateTime{base::Date{2009, 4, 10}, 14, 5});
  }

  emc::testing::ScratchFolder emc_;
};

TEST_F(AckReportPreviewTest, ThePreviewPagesThroughTheReport) {
  const reports::PreparedReport report = Prepare();
  ASSERT_EQ(report.page_count(), 2);
  ReportPreviewDialog preview(report);
  preview.show();
  EXPECT_EQ(preview.windowTitle().toStdString(), "Preview Report");
  EXPECT_EQ(preview.PageLabel()->text().toStdString(), "Page 1 of 2");
  const QImage first = preview.PageImage()->pixmap().toImage();
  EXPECT_FALSE(first.isNull());

  EXPECT_FALSE(preview.grab().isNull());

  preview.NextButton()->click();
  EXPECT_EQ(preview.PageLabel()->text().toStdString(), "Page 2 of 2");
  EXPECT_NE(preview.PageImage()->pixmap().toImage(), first);
  preview.CloseButton()->click();
  EXPECT_EQ(preview.result(), QDialog::Accepted);
}

TEST_F(AckReportPreviewTest, TheReportRendersAsPdf) {
  const std::filesystem::path pdf = emc_.path() / "ack.pdf";
  ASSERT_TRUE(WriteReportPdf(Prepare(), QString::fromStdString(pdf.string())));
  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

}  // namespace
}  // namespace emc::gui
