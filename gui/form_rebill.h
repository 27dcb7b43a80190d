// The rebill dialog "Rebill Claims": the claim type ("Primary" or
// "Secondary") and the claim age ("Rebill claims older than N days."), with
// a line that says what OK will send as the choices change. The days box
// has the focus, its text selected, so that typing replaces it. It shows
// and sets an base::TformRebill, which holds the dialog's rules; the error
// of a days box that is not a number goes through the UserInterface.

#pragma once

#include <QDialog>

#include "base/rebill_dialog.h"
#include "base/user_interface.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace emc::gui {

class FormRebill : public QDialog {
  Q_OBJECT

 public:
  FormRebill(base::TformRebill& state, base::UserInterface& ui, QWidget* parent = nullptr);

  QRadioButton* PrimaryButton() const { return primary_; }
  QRadioButton* SecondaryButton() const { return secondary_; }
  QLineEdit* DaysOld() const { return days_old_; }
  QLabel* Explanation() const { return lbExplanation_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void OkClick();
  void CancelClick();
  void Explain();

  base::TformRebill& state_;
  base::UserInterface& ui_;
  QRadioButton* primary_ = nullptr;
  QRadioButton* secondary_ = nullptr;
  QLineEdit* days_old_ = nullptr;
  QLabel* lbExplanation_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The rebill dialog of the rebill command, shown modally.
class QtRebillDialog : public base::RebillDialogView {
 public:
  explicit QtRebillDialog(base::UserInterface& ui, QWidget* parent = nullptr)
      : ui_(ui), parent_(parent) {}
  base::DialogResult ShowRebillDialog(base::TformRebill& dialog) override;

 private:
  base::UserInterface& ui_;
  QWidget* parent_;
};

}  // namespace emc::gui
