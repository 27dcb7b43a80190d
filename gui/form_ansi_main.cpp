#include "gui/form_ansi_main.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/help_topics.h"
#include "gui/help_window.h"
#include "gui/window_width.h"
#include "reports/currency_text.h"

namespace emc::gui {

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

FormAnsiMain::FormAnsiMain(base::TformANSIMain& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setWindowTitle(Text(base::kClaimFileDialogCaption));
  setObjectName("TformANSIMain");

  lbStatus_ = new QLabel(Text(state.lbStatus), this);
  lbStatus_->setObjectName("lbStatus");
  lbContents_ = new QLabel(this);
  lbContents_->setObjectName("lbContents");
  lbFile_ = new QLabel(this);
  lbFile_->setObjectName("lbFile");
  lbFile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (state.ClaimFileCreated) {
    lbContents_->setText(QString("%1 claim%2, total %3")
                             .arg(state.claim_count)
                             .arg(state.claim_count == 1 ? "" : "s")
                             .arg(Text(reports::CurrencyText(state.claim_total.count()))));
    lbFile_->setText("File: " + Text(state.claims_file));
  }
  lbContents_->setVisible(state.ClaimFileCreated);
  lbFile_->setVisible(state.ClaimFileCreated);

  auto* group = new QGroupBox("Send Claims", this);
  send_now_ = new QRadioButton(Text(base::kSendNowCaption), group);
  send_later_ = new QRadioButton(Text(base::kSendLaterCaption), group);
  send_now_->setChecked(!state.send_later_checked);
  send_later_->setChecked(state.send_later_checked);
  send_now_->setEnabled(state.send_now_enabled);
  send_later_->setEnabled(state.send_later_enabled);
  auto* choices = new QVBoxLayout(group);
  choices->addWidget(send_now_);
  choices->addWidget(send_later_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  connect(ok_, &QPushButton::clicked, this, &FormAnsiMain::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  AddHelpKey(this, app::kHelpClaimFileDialog);
  layout->addWidget(lbStatus_);
  layout->addWidget(lbContents_);
  layout->addWidget(lbFile_);
  layout->addWidget(group);
  layout->addWidget(buttons);
  setFixedSize(std::max(sizeHint().width(), WidthForCaption(*this)), sizeHint().height());
}

void FormAnsiMain::OkClick() {
  state_.send_later_checked = send_later_->isChecked();
  if (state_.OkClick() == base::DialogResult::kOk) {
    accept();
  } else {
    reject();
  }
}

base::DialogResult QtClaimFileDialog::ShowClaimFileDialog(base::TformANSIMain& dialog) {
  FormAnsiMain form(dialog, parent_);
  return form.exec() == QDialog::Accepted ? base::DialogResult::kOk : base::DialogResult::kCancel;
}

}  // namespace emc::gui
