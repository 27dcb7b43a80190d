// The claim file builder: turns the claims that the claim selection left in
// tblClaim (filtered and ranged for the run) into one 837 professional claim
// file, the labelled working file "ANSI.XMT" in the receiver's EMC folder.
//
// It walks tblClaim once, in the order of its receiver-provider index, so
// that claims come grouped by receiver, provider and carrier:
//
//   - A claim whose receiver does not use the run receiver's program (the
//     first seven characters of "Program File") or that is not eligible for
//     a rebill or secondary run is not of this run and skipped. A claim of
//     the run that lacks its lines, carrier, chart or case, or whose chart
//     number does not fit the trace labels, stays out too, and one warning
//     at the end names every such claim and why.
//   - A claim of another billing provider closes the open transaction set
//     and opens a new group and set with the loops 1000A to 2010AB.
//     Providers of one group (their "Class", or an "EMC ID" beginning with
//     "GRP") share a set when the claim receiver's "GroupPractice" says so.
//   - A set holds at most 5,000 claims, as the guide asks: the claims past
//     that go into a new set of the same group, which begins with the
//     loops 1000A to 2010AB of the set it continues, as they were written.
//   - Every record the claim needs must exist; the first one missing stops
//     the run with "Could not find ... information for ..., creation
//     halted." and no file is kept.
//   - The claim's loops go to MainFile and the three staging files, which
//     are joined at the claim end, when the claim's totals are known.
//   - A claim with more lines than its carrier accepts is split: the lines
//     past the limit move to new claims, which the walk meets later.
//
// The builder marks no claim as billed. Its only changes to the practice
// tables are those splits and the provider-number write-back of the
// billing provider loop.
//
// A value none of whose characters the file can carry halts the run like
// a missing required value.
//
// A run that halts (a loop found a required value missing), writes no
// claim, or stops with an error leaves no "ANSI.XMT" and no staging file,
// and tells the claim-file dialog so.
//
// The builder shows no message: every missing value, left-out claim, split
// and error is recorded in the outcome, in the order met, for the claim
// run to show (base::ShowRunConditions). It shows only its progress.

#pragma once

#include <string>

#include "base/claim_file_dialog.h"
#include "base/platform.h"
#include "base/run_condition.h"
#include "base/user_interface.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_check.h"
#include "x12_837/claim_file_stops.h"

namespace emc::x12 {

inline constexpr std::string_view kWaitCaption = "Please Wait...";
inline constexpr std::string_view kWaitText =
    "Generating transmission file, please wait.\r\n"
    "Depending on the size of your data set this could take several minutes.";

// What a build works with besides its TANSIFile.
struct ClaimFileRun {
  db::TdmOrvaneCurrent& practice;
  // For the waiting window's progress and the busy cursor only.
  base::UserInterface& ui;
  base::Clock& clock;
  // The run's claim-file dialog: the builder records the outcome in it.
  base::TformANSIMain& dialog;
  db::ClaimRunKind kind;
  // The most claims of one transaction set (fewer in tests of the split).
  int claims_per_set = kMaxClaimsPerTransactionSet;
};

// What a build leaves for the claim run besides its file.
struct ClaimFileOutcome {
  // The claim table was walked to its end, whether or not a file was kept;
  // false when the run stopped with an error, which is then the last
  // condition ("Error: " + message).
  bool walked = false;
  base::RunConditions conditions;
  // Where each claim and each transaction set begins in the working file,
  // for the check's findings to name their claims (claim_file_stops.h).
  ClaimPlaces claims;
};

// Builds the claim file of `run` into `file` (made for the receiver's EMC
// folder).
ClaimFileOutcome BuildClaimFile(TANSIFile& file, const ClaimFileRun& run);

}  // namespace emc::x12
