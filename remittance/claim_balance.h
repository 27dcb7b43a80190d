// Whether a claim's remittance tracking lets its secondary claim balance.
//
// The secondary claim file reports the primary payer's adjudication of
// every line it carries, and a receiver rejects a claim whose amounts do
// not add up:
//
//   each line:  charge = what the primary payer paid for it (SVD02)
//                        + the amounts of the line's adjustment rows
//   the claim:  its charge = the paid amount it reports (AMT*D)
//                        + its own adjustments + its lines' adjustments
//
// The paid amount of the claim is the lines' payments less the claim's own
// adjustments, so the claim balances once its lines do and every amount of
// its own adjustment groups is reported. An adjustment group (of the claim
// or of a line row) is reported only when it has a group code and a first
// reason code; amounts of a group without them are taken off the paid
// amount but appear nowhere.
//
// The tracker asks before it saves, so that the person learns which claim,
// which line and which amounts are wrong while the claim is in front of
// them, and not from a rejected file after the next secondary run.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cents.h"

namespace emc::remittance {

// One adjustment group as typed or stored: a claim's group n, or a line's
// adjustment row.
struct AdjustmentGroupAmounts {
  std::string group_code;
  std::string first_reason;
  base::Cents total;  // the sum of its six amounts

  // The claim file writes a CAS segment for it.
  bool reported() const;
};

// A charge line that the secondary claim file carries.
struct CarriedLine {
  std::int64_t entry_number = 0;
  base::Cents charge;  // "Amount"
  base::Cents paid;    // what the primary payer paid, as a positive amount
  std::vector<AdjustmentGroupAmounts> rows;  // the line's adjustment rows
};

// The first reason the claim would not balance, as the message the person
// sees, naming the claim, the line (entry number) or group, and the
// amounts; nothing when it balances. `groups` are the claim's own
// adjustment groups, from 1.
std::optional<std::string> BalanceFault(std::int64_t claim_number,
                                        const std::vector<AdjustmentGroupAmounts>& groups,
                                        const std::vector<CarriedLine>& lines);

}  // namespace emc::remittance
