#include "base/scripted_claim_dialogs.h"

namespace emc::base {

DialogResult ScriptedClaimFileDialog::ShowClaimFileDialog(TformANSIMain& dialog) {
  ++times_shown_;
  status_shown_ = dialog.lbStatus;
  send_later_was_enabled_ = dialog.send_later_enabled;
  if (choice_ == Choice::kCancel) return DialogResult::kCancel;
  if (choice_ == Choice::kSendLater && dialog.send_later_enabled) dialog.send_later_checked = true;
  return dialog.OkClick();
}

DialogResult ScriptedRebillDialog::ShowRebillDialog(TformRebill& dialog) {
  if (!cancel_) {
    dialog.DaysOld = days_old_.substr(0, kDaysOldLength);
    dialog.primary_checked = !secondary_;
    if (dialog.OkClick(ui_)) return DialogResult::kOk;
  }
  dialog.CancelClick();
  return DialogResult::kCancel;
}

}  // namespace emc::base
