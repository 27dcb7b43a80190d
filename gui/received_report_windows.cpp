#include "gui/received_report_windows.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include <system_error>

#include "app/help_topics.h"
#include "gui/help_window.h"
#include "reports/viewable_text.h"

namespace emc::gui {

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QLabel* BoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

}  // namespace

TformTrans::TformTrans(const QString& first_line, const QString& second_line, QWidget* parent)
    : QDialog(parent) {
  setObjectName("formTrans");
  setWindowTitle("Information");
  // A title bar without any of its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  lbReports_ = BoldLabel(first_line, this);
  lbReports_->setObjectName("lbReports");
  lbErn_ = BoldLabel(second_line, this);
  lbErn_->setObjectName("lbErn");
  lbErn_->setVisible(!second_line.isEmpty());

  btnOK_ = new QPushButton("OK", this);
  btnOK_->setObjectName("btnOK");
  btnOK_->setDefault(true);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  texts->addWidget(lbReports_);
  texts->addWidget(lbErn_);
  auto* row = new QHBoxLayout;
  row->addWidget(picture, 0, Qt::AlignTop);
  row->addLayout(texts);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(btnOK_, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TformTrans::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

TextViewerWindow::TextViewerWindow(const QString& path, QWidget* parent) : QDialog(parent) {
  setObjectName("TextViewer");
  setWindowTitle(QFileInfo(path).fileName());
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  try {
    text_->setPlainText(QString::fromUtf8(reports::ViewableFileText(path.toStdString())));
  } catch (const std::system_error& failure) {
    text_->setPlainText(QString::fromUtf8(failure.what()));
  }

  auto* find_caption = new QLabel("F&ind:", this);
  find_box_ = new QLineEdit(this);
  find_box_->setObjectName("edFind");
  find_caption->setBuddy(find_box_);
  find_ = new QPushButton("&Find Next", this);
  find_->setObjectName("btnFind");
  find_->setAutoDefault(false);
  find_note_ = new QLabel(this);
  find_note_->setObjectName("lblFindNote");
  print_ = new QPushButton("&Print...", this);
  print_->setObjectName("btnPrint");
  print_->setAutoDefault(false);
  auto* close = new QPushButton("&Close", this);
  close->setObjectName("btnClose");
  close->setAutoDefault(false);
  connect(find_, &QPushButton::clicked, this, &TextViewerWindow::FindNext);
  connect(find_box_, &QLineEdit::returnPressed, this, &TextViewerWindow::FindNext);
  connect(print_, &QPushButton::clicked, this, &TextViewerWindow::PrintClick);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The keys of every text viewer: Ctrl+F to the find box, F3 on to the next.
  connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
    find_box_->setFocus();
    find_box_->selectAll();
  });
  connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
          &TextViewerWindow::FindNext);

  AddHelpKey(this, app::kHelpReportViewer);
  auto* bar = new QHBoxLayout;
  bar->addWidget(find_caption);
  bar->addWidget(find_box_);
  bar->addWidget(find_);
  bar->addWidget(find_note_);
  bar->addStretch();
  bar->addWidget(print_);
  bar->addWidget(close);
  auto* where = new QLabel(path, this);
  where->setObjectName("lblPath");
  where->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(text_);
  layout->addWidget(where);
  resize(860, 620);
  text_->setFocus();
}

bool TextViewerWindow::FindNext() {
  const QString wanted = find_box_->text();
  find_note_->clear();
  if (wanted.isEmpty()) return false;
  if (text_->find(wanted)) return true;
  // From the top, once.
  QTextCursor top = text_->textCursor();
  top.movePosition(QTextCursor::Start);
  text_->setTextCursor(top);
  if (text_->find(wanted)) return true;
  find_note_->setText("Not found.");
  return false;
}

void TextViewerWindow::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("Print " + windowTitle());
  if (dialog.exec() != QDialog::Accepted) return;
  text_->print(&printer);
}

void QtReceivedReportWindows::ShowReceivedCount(std::string_view first_line,
                                                std::string_view second_line) {
  TformTrans box(Text(first_line), Text(second_line), parent_);
  box.exec();
}

void QtReceivedReportWindows::ShowTextFile(const std::string& path, bool wait) {
  auto* viewer = new TextViewerWindow(QString::fromStdString(path), parent_);
  if (wait) {
    viewer->exec();
    delete viewer;
    return;
  }
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
}

}  // namespace emc::gui
