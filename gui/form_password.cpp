#include "gui/form_password.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace emc::gui {

TPasswordDialog::TPasswordDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("PasswordDialog");
  setWindowTitle("Password Dialog");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  lbReason_ = new QLabel(
      "The receiver says that your password has expired and asks for a new one.", this);
  lbReason_->setWordWrap(true);

  // The old password stays in the receiver record until the receiver has
  // taken the new one; it is never shown.
  auto* old_box = new QGroupBox("Old Password", this);
  auto* old_layout = new QFormLayout(old_box);
  auto* old_value = new QLineEdit(old_box);
  old_value->setEchoMode(QLineEdit::Password);
  old_value->setText("********");
  old_value->setReadOnly(true);
  old_value->setFocusPolicy(Qt::NoFocus);
  old_layout->addRow("Password1", old_value);

  auto* new_box = new QGroupBox(this);
  auto* new_layout = new QFormLayout(new_box);
  edPassword1_ = new QLineEdit(new_box);
  edPassword1_->setEchoMode(QLineEdit::Password);
  edPassword2_ = new QLineEdit(new_box);
  edPassword2_->setEchoMode(QLineEdit::Password);
  new_layout->addRow("Enter new password:", edPassword1_);
  new_layout->addRow("Enter it again:", edPassword2_);
  lbMismatch_ = new QLabel("The two entries are not the same.", new_box);
  lbMismatch_->hide();
  new_layout->addRow(lbMismatch_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOK_ = buttons->button(QDialogButtonBox::Ok);
  btnOK_->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(edPassword1_, &QLineEdit::textChanged, this, [this] { EntriesChanged(); });
  connect(edPassword2_, &QLineEdit::textChanged, this, [this] { EntriesChanged(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbReason_);
  layout->addWidget(old_box);
  layout->addWidget(new_box);
  layout->addWidget(buttons);

  // Wide enough for the caption and the reason on a line or two.
  const QFontMetrics metrics(font());
  setMinimumWidth(std::max(metrics.horizontalAdvance(windowTitle()) * 3,
                           metrics.horizontalAdvance(lbReason_->text()) * 2 / 3));
  edPassword1_->setFocus();
}

void TPasswordDialog::EntriesChanged() {
  const bool typed = !edPassword1_->text().isEmpty() && !edPassword2_->text().isEmpty();
  const bool same = edPassword1_->text() == edPassword2_->text();
  lbMismatch_->setVisible(!edPassword2_->text().isEmpty() && !same);
  btnOK_->setEnabled(typed && same);
}

std::optional<std::string> TPasswordDialog::AskNewPassword(QWidget* parent) {
  TPasswordDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.NewPassword()->text().toStdString();
}

}  // namespace emc::gui
