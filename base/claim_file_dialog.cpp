#include "base/claim_file_dialog.h"

namespace emc::base {

void TformANSIMain::NoFileCreated() {
  lbStatus = kNoFileCreatedStatus;
  send_now_enabled = false;
  send_later_enabled = false;
  ok_answers_cancel = true;
  ClaimFileCreated = false;
  claim_count = 0;
  claim_total = Cents();
}

DialogResult TformANSIMain::OkClick() {
  if (ok_answers_cancel) return DialogResult::kCancel;
  SendLater = send_later_checked;
  return DialogResult::kOk;
}

}  // namespace emc::base
