// The modal preview window of prepared reports, caption "Preview Report":
// one page at a time, with buttons to go to the first, previous, next and
// last page, to print (through the print dialog, which chooses printer and
// pages) and to close.
//
// QtReportViewer is the program's reports::ReportViewer: it shows each
// report in a preview window over the main window and returns when the
// person closes it.

#pragma once

#include <QDialog>

#include "app/help_topics.h"
#include "reports/prepared_report.h"
#include "reports/report_viewer.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace emc::gui {

class ReportPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // `help_topic` is the report's page in the help (F1).
  explicit ReportPreviewDialog(reports::PreparedReport report, QWidget* parent = nullptr,
                               int help_topic = app::kHelpReportPreview);

  // The page shown, from 0.
  int current_page() const { return current_; }
  void ShowPage(int index);

  QLabel* PageLabel() const { return page_label_; }
  QLabel* PageImage() const { return page_image_; }
  QPushButton* FirstButton() const { return first_; }
  QPushButton* PriorButton() const { return prior_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* LastButton() const { return last_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* CloseButton() const { return close_; }

 private:
  void PrintClick();

  const reports::PreparedReport report_;
  int current_ = 0;
  QLabel* page_label_ = nullptr;
  QLabel* page_image_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QPushButton* first_ = nullptr;
  QPushButton* prior_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* last_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* close_ = nullptr;
};

class QtReportViewer : public reports::ReportViewer {
 public:
  // `help_topic`: the help page of the reports this viewer shows.
  explicit QtReportViewer(QWidget* parent = nullptr, int help_topic = app::kHelpReportPreview)
      : parent_(parent), help_topic_(help_topic) {}
  void ShowModal(reports::PreparedReport report) override;

 private:
  QWidget* parent_;
  int help_topic_;
};

}  // namespace emc::gui
