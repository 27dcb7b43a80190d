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
class QLineEdit;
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

// A read-only view of one file in a fixed-width font, with the file's name
// as caption and its path below the text, and "&Find" and "&Print..." for
// it. The file is read once, when the window opens, and never written; an
// X12 interchange shows one segment to a line (reports/viewable_text.h).
class TextViewerWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TextViewerWindow(const QString& path, QWidget* parent = nullptr);

  QPlainTextEdit* Text() const { return text_; }
  QLineEdit* FindBox() const { return find_box_; }
  QPushButton* FindButton() const { return find_; }
  QPushButton* PrintButton() const { return print_; }
  // "Not found." after a search that found nothing, else empty.
  QLabel* FindNote() const { return find_note_; }

  // Selects the next place of the find box's text after the cursor, going
  // on from the top after the last one (letter case ignored). False when
  // the text is nowhere.
  bool FindNext();

 private:
  void PrintClick();

  QPlainTextEdit* text_ = nullptr;
  QLineEdit* find_box_ = nullptr;
  QPushButton* find_ = nullptr;
  QLabel* find_note_ = nullptr;
  QPushButton* print_ = nullptr;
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
