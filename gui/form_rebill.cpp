#include "gui/form_rebill.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/help_topics.h"
#include "gui/help_window.h"

namespace emc::gui {

FormRebill::FormRebill(base::TformRebill& state, base::UserInterface& ui, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui) {
  setWindowTitle(QString::fromUtf8(base::kRebillDialogCaption.data(),
                                   static_cast<int>(base::kRebillDialogCaption.size())));
  setObjectName("TformRebill");

  auto* claim_type = new QGroupBox("Claim Type", this);
  primary_ = new QRadioButton("Primary", claim_type);
  secondary_ = new QRadioButton("Secondary", claim_type);
  primary_->setChecked(state.primary_checked);
  secondary_->setChecked(!state.primary_checked);
  auto* types = new QVBoxLayout(claim_type);
  types->addWidget(primary_);
  types->addWidget(secondary_);

  auto* claim_age = new QGroupBox("Claim Age", this);
  days_old_ = new QLineEdit(QString::fromStdString(state.DaysOld), claim_age);
  days_old_->setObjectName("DaysOld");
  days_old_->setMaxLength(static_cast<int>(base::kDaysOldLength));
  days_old_->setFixedWidth(days_old_->fontMetrics().horizontalAdvance("0000") + 12);
  auto* age = new QHBoxLayout(claim_age);
  age->addWidget(new QLabel("Rebill claims older", claim_age));
  age->addWidget(new QLabel("than", claim_age));
  age->addWidget(days_old_);
  age->addWidget(new QLabel("days.", claim_age));

  lbExplanation_ = new QLabel(this);
  lbExplanation_->setObjectName("lbExplanation");
  lbExplanation_->setWordWrap(true);
  lbExplanation_->setMinimumWidth(lbExplanation_->fontMetrics().averageCharWidth() * 44);
  connect(days_old_, &QLineEdit::textChanged, this, &FormRebill::Explain);
  connect(primary_, &QRadioButton::toggled, this, &FormRebill::Explain);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  connect(ok_, &QPushButton::clicked, this, &FormRebill::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &FormRebill::CancelClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(claim_type);
  layout->addWidget(claim_age);
  layout->addWidget(lbExplanation_);
  layout->addWidget(buttons);
  Explain();
  AddHelpKey(this, app::kHelpRebillDialog);
  // Typing goes into the days box, over its "0".
  days_old_->setFocus();
  days_old_->selectAll();
  setFixedSize(sizeHint());
}

void FormRebill::Explain() {
  state_.DaysOld = days_old_->text().toStdString();
  state_.primary_checked = primary_->isChecked();
  lbExplanation_->setText(QString::fromStdString(state_.Explanation()));
}

void FormRebill::OkClick() {
  state_.DaysOld = days_old_->text().toStdString();
  state_.primary_checked = primary_->isChecked();
  if (state_.OkClick(ui_)) {
    accept();
    return;
  }
  days_old_->setFocus();
  days_old_->selectAll();
}

void FormRebill::CancelClick() {
  state_.CancelClick();
  days_old_->setText(QString::fromStdString(state_.DaysOld));
  reject();
}

base::DialogResult QtRebillDialog::ShowRebillDialog(base::TformRebill& dialog) {
  FormRebill form(dialog, ui_, parent_);
  return form.exec() == QDialog::Accepted ? base::DialogResult::kOk : base::DialogResult::kCancel;
}

}  // namespace emc::gui
