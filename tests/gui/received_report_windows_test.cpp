#include "gui/received_report_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "tests/support/qt_test_application.h"
#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::gui {
namespace {

class ReceivedReportWindowsTest : public ::testing::Test {
 protected:
  ReceivedReportWindowsTest() { testing::TestApplication(); }

  // Presses OK of the modal window that opens next.
  static void PressOkWhenShown(QString* first_line, bool* second_visible) {
    QTimer::singleShot(0, [=] {
      auto* box = qobject_cast<TformTrans*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      *first_line = box->FirstLine()->text();
      *second_visible = box->SecondLine()->isVisible();
      box->OkButton()->click();
    });
  }
};

TEST_F(ReceivedReportWindowsTest, TheCountBoxShowsItsLinesAndOk) {
  TformTrans box("3 Reports successfully received.", "1 ERN Report successfully received.");
  box.show();
  EXPECT_EQ(box.windowTitle(), "Information");
  EXPECT_EQ(box.FirstLine()->text(), "3 Reports successfully received.");
  EXPECT_TRUE(box.FirstLine()->font().bold());
  EXPECT_TRUE(box.SecondLine()->isVisible());
  EXPECT_EQ(box.OkButton()->text(), "OK");
  EXPECT_TRUE(box.OkButton()->isDefault());
  EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(ReceivedReportWindowsTest, TheSecondLineIsHiddenWithoutRemittanceFiles) {
  QtReceivedReportWindows windows;
  QString first_line;
  bool second_visible = true;
  PressOkWhenShown(&first_line, &second_visible);
  windows.ShowReceivedCount("2 Reports successfully received.", "");
  EXPECT_EQ(first_line, "2 Reports successfully received.");
  EXPECT_FALSE(second_visible);
}

TEST_F(ReceivedReportWindowsTest, TheTextViewerShowsTheFileReadOnly) {
  testing::ScratchFolder folder;
  const auto path = folder.path() / "RIR11.RPT";
  testing::WriteWholeFile(path, "first line\r\nsecond line\r\n");
  TextViewerWindow viewer(QString::fromStdString(path.string()));
  EXPECT_EQ(viewer.windowTitle().toStdString(), path.string());
  EXPECT_TRUE(viewer.Text()->isReadOnly());
  EXPECT_TRUE(viewer.Text()->toPlainText().startsWith("first line\nsecond line"));
}

}  // namespace
}  // namespace emc::gui
