// The rebill dialog TformRebill ("Rebill Claims"): which payer's claims to
// bill again ("Primary" or "Secondary") and how many days old their last
// billing must be.
//
// The state lives here; a view (the Qt dialog, or a scripted one) shows it
// modally and presses its buttons.

#pragma once

#include <string>
#include <string_view>

#include "base/claim_file_dialog.h"
#include "base/user_interface.h"

namespace emc::base {

inline constexpr std::string_view kRebillDialogCaption = "Rebill Claims";
inline constexpr std::string_view kNotNumericMessage = "You must enter a numeric value.";
// The days box holds at most this many characters.
inline constexpr std::size_t kDaysOldLength = 3;

class TformRebill {
 public:
  // The OK button. A days box that is not a whole number shows the error
  // "You must enter a numeric value." and returns false: the dialog stays
  // open and the days box takes the focus again. Otherwise records the
  // days and the claim type and returns true: the dialog closes with OK.
  bool OkClick(UserInterface& ui);

  // The Cancel button: the days go back to 0 and the dialog closes with
  // Cancel.
  void CancelClick();

  // What OK will do with the choices as they stand, for the dialog to show
  // as the person types: "Sends again the primary claims billed 30 or more
  // days ago that the primary payer has not paid."; a days box that is not
  // a number asks for one.
  std::string Explanation() const;

  // "Claim Type": "Primary" (checked at start) or "Secondary".
  bool primary_checked = true;
  // The days box, "0" at start.
  std::string DaysOld = "0";

  // Taken by OK.
  bool primary = true;
  int days = 0;
};

// Whether the days box text is a whole number, and which.
bool ParseDaysOld(std::string_view text, int& days);

class RebillDialogView {
 public:
  virtual ~RebillDialogView() = default;
  // Shows the dialog modally; OK goes through TformRebill::OkClick (and
  // closes only when that returns true), Cancel through CancelClick.
  virtual DialogResult ShowRebillDialog(TformRebill& dialog) = 0;
};

}  // namespace emc::base
