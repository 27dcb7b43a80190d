#include "gui/report_preview.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/help_window.h"
#include "gui/report_painter.h"

namespace emc::gui {

ReportPreviewDialog::ReportPreviewDialog(reports::PreparedReport report, QWidget* parent,
                                         int help_topic)
    : QDialog(parent), report_(std::move(report)) {
  AddHelpKey(this, help_topic);
  setWindowTitle(QString::fromUtf8(reports::kPreviewCaption.data(),
                                   static_cast<qsizetype>(reports::kPreviewCaption.size())));
  setObjectName("PreviewReport");
  setModal(true);

  first_ = new QPushButton("&First", this);
  // Alt+P is "&Print...".
  prior_ = new QPushButton("P&rior", this);
  next_ = new QPushButton("&Next", this);
  last_ = new QPushButton("&Last", this);
  print_ = new QPushButton("&Print...", this);
  close_ = new QPushButton("&Close", this);
  page_label_ = new QLabel(this);
  page_label_->setObjectName("lblPage");
  connect(first_, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(prior_, &QPushButton::clicked, this, [this] { ShowPage(current_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { ShowPage(current_ + 1); });
  connect(last_, &QPushButton::clicked, this, [this] { ShowPage(report_.page_count() - 1); });
  connect(print_, &QPushButton::clicked, this, &ReportPreviewDialog::PrintClick);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  // Enter closes the preview, whichever button was clicked last.
  for (QPushButton* button : {first_, prior_, next_, last_, print_}) button->setAutoDefault(false);
  close_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {first_, prior_, next_, last_}) buttons->addWidget(button);
  buttons->addSpacing(12);
  buttons->addWidget(page_label_);
  buttons->addStretch();
  buttons->addWidget(print_);
  buttons->addWidget(close_);

  page_image_ = new QLabel;
  page_image_->setObjectName("imgPage");
  page_image_->setFrameShape(QFrame::Box);
  scroll_ = new QScrollArea(this);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setWidget(page_image_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(scroll_);
  resize(report_.page.width + 80, 760);
  ShowPage(0);
}

void ReportPreviewDialog::ShowPage(int index) {
  const int count = report_.page_count();
  current_ = std::clamp(index, 0, std::max(count - 1, 0));
  if (count > 0) {
    page_image_->setPixmap(QPixmap::fromImage(RenderPageImage(report_, current_)));
    page_image_->adjustSize();
  }
  // A page is read from its top, whichever button brought it.
  scroll_->verticalScrollBar()->setValue(0);
  scroll_->horizontalScrollBar()->setValue(0);
  page_label_->setText(QString("Page %1 of %2").arg(count > 0 ? current_ + 1 : 0).arg(count));
  first_->setEnabled(current_ > 0);
  prior_->setEnabled(current_ > 0);
  next_->setEnabled(current_ + 1 < count);
  last_->setEnabled(current_ + 1 < count);
  print_->setEnabled(count > 0);
}

void ReportPreviewDialog::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, report_.page_count());
  dialog.setOption(QAbstractPrintDialog::PrintPageRange);
  if (dialog.exec() != QDialog::Accepted) return;
  // A from-page of 0 means every page.
  const bool all = printer.fromPage() == 0;
  PrintReportPages(report_, printer, all ? 0 : printer.fromPage() - 1,
                   all ? report_.page_count() - 1 : printer.toPage() - 1);
}

void QtReportViewer::ShowModal(reports::PreparedReport report) {
  ReportPreviewDialog preview(std::move(report), parent_, help_topic_);
  preview.exec();
}

}  // namespace emc::gui
