// The claim-file dialog of a claim run, TformANSIMain ("Creating Electronic
// Claims File"): it tells the person whether the claim file was made and
// lets them send it now or later.
//
// The state lives here, free of any window system; a view (the Qt dialog,
// or the scripted one of emctool and the tests) shows it modally and
// presses its buttons. The claim run creates a new one for every run (see
// claim_run.h), the selection reads its rebill values, and the claim file
// builder fills in the outcome:
//
//   built     ClaimFileCreated true, lbStatus as at design, and what the file
//             holds (claims, their total) so that the person can check it
//             before sending
//   no file   NoFileCreated(): lbStatus "No transmission file was created.",
//             both send choices disabled, OK answers as Cancel

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/cents.h"

namespace emc::base {

inline constexpr std::string_view kClaimFileDialogCaption = "Creating Electronic Claims File";
inline constexpr std::string_view kClaimFileCreatedStatus = "Claims file created successfully.";
inline constexpr std::string_view kNoFileCreatedStatus = "No transmission file was created.";
inline constexpr std::string_view kSendNowCaption = "Send Claims Now";
inline constexpr std::string_view kSendLaterCaption = "Send Claims Later";

// How a modal dialog closed.
enum class DialogResult { kOk, kCancel };

class TformANSIMain {
 public:
  // The state of a new dialog: "Send Claims Now" checked, both choices
  // enabled, no file yet.
  TformANSIMain() = default;

  // The builder kept no file.
  void NoFileCreated();

  // The OK button: takes SendLater from the "Send Claims Later" choice and
  // closes with OK, or with Cancel once NoFileCreated made OK answer so.
  DialogResult OkClick();

  // lbStatus.
  std::string lbStatus{kClaimFileCreatedStatus};
  // The "Send Claims" radio group.
  bool send_later_checked = false;
  bool send_now_enabled = true;
  bool send_later_enabled = true;
  bool ok_answers_cancel = false;

  // Set by the rebill command before the selection.
  bool rebill = false;
  int rebill_days = 0;

  // True once the builder finished a claim file.
  bool ClaimFileCreated = false;
  // What the finished file holds, set by the builder: its claims and the sum
  // of their charges.
  std::int64_t claim_count = 0;
  Cents claim_total;
  // The file the claims go out as, set by the claim run.
  std::string claims_file;
  // The person's choice, taken by OK.
  bool SendLater = false;
};

// Shows the dialog modally and returns how it closed (the OK button goes
// through TformANSIMain::OkClick).
class ClaimFileDialogView {
 public:
  virtual ~ClaimFileDialogView() = default;
  virtual DialogResult ShowClaimFileDialog(TformANSIMain& dialog) = 0;
};

}  // namespace emc::base
