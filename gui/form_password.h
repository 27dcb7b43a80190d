// "Password Dialog": the receiver says the submitter's password has expired
// and asks for a new one. The new password is typed twice, masked; OK takes
// it only when both entries are the same and not empty.

#pragma once

#include <optional>
#include <string>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace emc::gui {

class TPasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TPasswordDialog(QWidget* parent = nullptr);

  // Shows the dialog modally: the new password, or nullopt when cancelled.
  static std::optional<std::string> AskNewPassword(QWidget* parent);

  QLabel* Reason() const { return lbReason_; }
  QLineEdit* NewPassword() const { return edPassword1_; }
  QLineEdit* Confirmation() const { return edPassword2_; }
  QLabel* Mismatch() const { return lbMismatch_; }
  QPushButton* OkButton() const { return btnOK_; }

 private:
  void EntriesChanged();

  QLabel* lbReason_ = nullptr;
  QLineEdit* edPassword1_ = nullptr;
  QLineEdit* edPassword2_ = nullptr;
  QLabel* lbMismatch_ = nullptr;
  QPushButton* btnOK_ = nullptr;
};

}  // namespace emc::gui
