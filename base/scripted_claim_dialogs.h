// The claim-file dialog and the rebill dialog without a person: for the
// tests and for emctool, where the choices come as option values. Each
// presses the buttons of the dialog's state as a person would, so the
// dialog's own rules (a disabled choice, a days box that is not a number)
// hold here too.

#pragma once

#include <string>

#include "base/claim_file_dialog.h"
#include "base/rebill_dialog.h"
#include "base/user_interface.h"

namespace emc::base {

class ScriptedClaimFileDialog : public ClaimFileDialogView {
 public:
  enum class Choice { kSendNow, kSendLater, kCancel };

  // kSendLater picks "Send Claims Later" only when it is enabled; else the
  // dialog's "Send Claims Now" stays checked.
  void SetChoice(Choice choice) { choice_ = choice; }

  DialogResult ShowClaimFileDialog(TformANSIMain& dialog) override;

  int times_shown() const { return times_shown_; }
  // What the dialog showed the last time.
  const std::string& status_shown() const { return status_shown_; }
  bool send_later_was_enabled() const { return send_later_was_enabled_; }

 private:
  Choice choice_ = Choice::kSendNow;
  int times_shown_ = 0;
  std::string status_shown_;
  bool send_later_was_enabled_ = false;
};

class ScriptedRebillDialog : public RebillDialogView {
 public:
  explicit ScriptedRebillDialog(UserInterface& ui) : ui_(ui) {}

  // What the person types into the days box and which claim type they check.
  void SetDaysOld(std::string text) { days_old_ = std::move(text); }
  void SetSecondary(bool secondary) { secondary_ = secondary; }
  void SetCancel(bool cancel) { cancel_ = cancel; }

  // Presses OK; a script cannot type again, so an OK that the dialog refuses
  // (its error has been shown) is followed by Cancel.
  DialogResult ShowRebillDialog(TformRebill& dialog) override;

 private:
  UserInterface& ui_;
  std::string days_old_ = "0";
  bool secondary_ = false;
  bool cancel_ = false;
};

}  // namespace emc::base
