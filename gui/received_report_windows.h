// The Qt windows of received-report filing: the box TformTrans that counts
// the reports a session received, and TextViewerWindow, the program's own
// viewer of text reports for a workstation without a text editor.
//
// QtReceivedReportWindows is the program's reports::ReceivedReportWindows.

#pragma once

#include <QDialog>
#include <QString>

#include "reports/received_report_windows.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace emc::gui {

// Caption "Information", an information picture, bold texts, "OK" as the
// default button, no border icons, in the centre of the screen. The second
// line shows only when it is given.
class TformTrans : public QDialog {
  Q_OBJECT

 public:
  TformTrans(const QString& first_line, const QString& second_line, QWidget* parent = nullptr);

  QLabel* FirstLine() const { return lbReports_; }
  QLabel* SecondLine() const { return lbErn_; }
  QPushButton* OkButton() const { return btnOK_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* lbReports_ = nullptr;
  QLabel* lbErn_ = nullptr;
  QPushButton* btnOK_ = nullptr;
};

// A read-only view of one text file in a fixed-width font, with its path as
// caption. The text is read once, when the window opens.
class TextViewerWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TextViewerWindow(const QString& path, QWidget* parent = nullptr);

  QPlainTextEdit* Text() const { return text_; }

 private:
  QPlainTextEdit* text_ = nullptr;
};

class QtReceivedReportWindows : public reports::ReceivedReportWindows {
 public:
  explicit QtReceivedReportWindows(QWidget* parent = nullptr) : parent_(parent) {}

  void ShowReceivedCount(std::string_view first_line, std::string_view second_line) override;
  // A viewer that does not wait stays open beside the program and goes
  // when it is closed.
  void ShowTextFile(const std::string& path, bool wait) override;

 private:
  QWidget* parent_;
};

}  // namespace emc::gui
