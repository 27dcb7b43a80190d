// The rebill dialog "Rebill Claims": the claim type ("Primary" or
// "Secondary") and the claim age ("Rebill claims older than N days."). It
// shows and sets an app::TformRebill, which holds the dialog's rules; the
// error of a days box that is not a number goes through the UserInterface.

#pragma once

#include <QDialog>

#include "app/rebill_dialog.h"
#include "app/user_interface.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace emc::gui {

class FormRebill : public QDialog {
  Q_OBJECT

 public:
  FormRebill(app::TformRebill& state, app::UserInterface& ui, QWidget* parent = nullptr);

  QRadioButton* PrimaryButton() const { return primary_; }
  QRadioButton* SecondaryButton() const { return secondary_; }
  QLineEdit* DaysOld() const { return days_old_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  void OkClick();
  void CancelClick();

  app::TformRebill& state_;
  app::UserInterface& ui_;
  QRadioButton* primary_ = nullptr;
  QRadioButton* secondary_ = nullptr;
  QLineEdit* days_old_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// The rebill dialog of the rebill command, shown modally.
class QtRebillDialog : public app::RebillDialogView {
 public:
  explicit QtRebillDialog(app::UserInterface& ui, QWidget* parent = nullptr)
      : ui_(ui), parent_(parent) {}
  app::DialogResult ShowRebillDialog(app::TformRebill& dialog) override;

 private:
  app::UserInterface& ui_;
  QWidget* parent_;
};

}  // namespace emc::gui
