// The remittance advice of the primary payers for the claims a practice
// has ready for the secondary payer, made from what the practice posted:
// the file a practice would have received before its secondary run, for
// demos and tests of the remittance import and the secondary claim file.
//
// The claims and lines are those a secondary claim run for the receiver
// takes (x12_837/claims_of_run.h, with the run's selection: "Claim Status
// 2" "1", "Secondary Billing Method" "E"), so that the import finds each
// line by its entry number (REF*6R) and the secondary file balances with
// what it stored. Per line:
//   SVC03  the primary payment posted on the line ("Insurance 1 Amount
//          Paid", stored negative);
//   CAS    the payments applied to the line (qzPAX) by the type of their
//          transaction: "P" deductible (PR 1), "J", "K", "L" coinsurance
//          and copay (PR 2), "T" the payer's write-off (CO 45); what the
//          payment and these leave of the charge is added to CO 45, so
//          that the line balances whatever was posted;
//   AMT*B6 the line's "Allowed Amount", when there is one.
// Each claim is paid on the day of its latest primary payment (a "I"
// transaction of the claim); a claim without one is skipped and named.
// One payment (transaction set) per primary carrier and payment day.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice_db/practice_data.h"
#include "tools/x12_returns/remittance_advice.h"

namespace emc::tools {

struct PracticeRemittance {
  std::vector<Payment> payments;
  // Claims a secondary run would send that got no CLP, one readable line
  // each: "claim 12 (chart SMIJO000): no primary payment is posted".
  std::vector<std::string> skipped;
  // The 835 interchange from the receiver to the practice; "" when no
  // claim is paid.
  std::string text;
};

// For the receiver `receiver_key` (a "Code" of qzecr), whose record also
// addresses the interchange (its receiver and sender IDs swapped); nothing
// when no receiver has that code. Database errors propagate.
std::optional<PracticeRemittance> RemittanceOfSecondaryReadyClaims(
    db::TdmOrvaneCurrent& practice, std::string_view receiver_key);

}  // namespace emc::tools
