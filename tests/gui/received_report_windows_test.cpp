#include "gui/received_report_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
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
  // The caption is the file's name; its path stands below the text.
  EXPECT_EQ(viewer.windowTitle().toStdString(), "RIR11.RPT");
  auto* where = viewer.findChild<QLabel*>("lblPath");
  ASSERT_NE(where, nullptr);
  EXPECT_EQ(where->text().toStdString(), path.string());
  EXPECT_TRUE(viewer.Text()->isReadOnly());
  EXPECT_TRUE(viewer.Text()->toPlainText().startsWith("first line\nsecond line"));
  EXPECT_EQ(viewer.PrintButton()->text(), "&Print...");
}

// Ctrl+F goes to the find box; Enter and F3 find the next place, round
// from the top, and say when the text is nowhere.
TEST_F(ReceivedReportWindowsTest, TheTextViewerFindsByKeyboard) {
  testing::ScratchFolder folder;
  const auto path = folder.path() / "ACK1.RPT";
  testing::WriteWholeFile(path, "Segment Error: one\r\nChart Number: CH1\r\nsegment error: two\r\n");
  TextViewerWindow viewer(QString::fromStdString(path.string()));
  viewer.show();
  viewer.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  QTest::keyClick(&viewer, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(viewer.focusWidget(), viewer.FindBox());
  QTest::keyClicks(viewer.FindBox(), "segment error");
  QTest::keyClick(viewer.FindBox(), Qt::Key_Return);
  EXPECT_EQ(viewer.Text()->textCursor().blockNumber(), 0);
  QTest::keyClick(&viewer, Qt::Key_F3);
  EXPECT_EQ(viewer.Text()->textCursor().blockNumber(), 2);
  EXPECT_EQ(viewer.Text()->textCursor().selectedText(), "segment error");
  QTest::keyClick(&viewer, Qt::Key_F3);
  EXPECT_EQ(viewer.Text()->textCursor().blockNumber(), 0);
  EXPECT_EQ(viewer.FindNote()->text(), "");
  viewer.FindBox()->setText("claim 7");
  EXPECT_FALSE(viewer.FindNext());
  EXPECT_EQ(viewer.FindNote()->text(), "Not found.");
}

// A received X12 file that came as one line shows a segment a line; the
// file itself stays as it came.
TEST_F(ReceivedReportWindowsTest, TheTextViewerShowsX12ASegmentALineAndWritesNothing) {
  testing::ScratchFolder folder;
  const auto path = folder.path() / "ANSI1.RPT";
  const std::string received = testing::IsaSegment() + "~GS*FA*R*S~ST*997*0001~AK1*HC*21~";
  testing::WriteWholeFile(path, received);
  TextViewerWindow viewer(QString::fromStdString(path.string()));
  EXPECT_EQ(viewer.Text()->toPlainText().toStdString(),
            testing::IsaSegment() + "~\nGS*FA*R*S~\nST*997*0001~\nAK1*HC*21~\n");
  EXPECT_EQ(testing::ReadWholeFile(path), received);
}

}  // namespace
}  // namespace emc::gui
