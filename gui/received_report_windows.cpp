#include "gui/received_report_windows.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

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
  setWindowTitle(path);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) text_->setPlainText(QString::fromUtf8(file.readAll()));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  resize(800, 600);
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
