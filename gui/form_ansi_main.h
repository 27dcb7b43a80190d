// The claim-file dialog "Creating Electronic Claims File": the status of the
// build with what the file holds (its claims, their total and the file they
// go out as), the choice between "Send Claims Now" and "Send Claims Later",
// and OK and Cancel. It shows and sets a base::TformANSIMain, which holds
// the dialog's rules. It is at least as wide as its caption.

#pragma once

#include <QDialog>

#include "base/claim_file_dialog.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace emc::gui {

class FormAnsiMain : public QDialog {
  Q_OBJECT

 public:
  explicit FormAnsiMain(base::TformANSIMain& state, QWidget* parent = nullptr);

  QLabel* lbStatus() const { return lbStatus_; }
  // "12 claims, total $1,234.50" and "File: ..." once a file was made.
  QLabel* lbContents() const { return lbContents_; }
  QLabel* lbFile() const { return lbFile_; }
  QRadioButton* SendNowButton() const { return send_now_; }
  QRadioButton* SendLaterButton() const { return send_later_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void OkClick();

  base::TformANSIMain& state_;
  QLabel* lbStatus_ = nullptr;
  QLabel* lbContents_ = nullptr;
  QLabel* lbFile_ = nullptr;
  QRadioButton* send_now_ = nullptr;
  QRadioButton* send_later_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The claim-file dialog of the claim commands, shown modally.
class QtClaimFileDialog : public base::ClaimFileDialogView {
 public:
  explicit QtClaimFileDialog(QWidget* parent = nullptr) : parent_(parent) {}
  base::DialogResult ShowClaimFileDialog(base::TformANSIMain& dialog) override;

 private:
  QWidget* parent_;
};

}  // namespace emc::gui
