// How the simulated receiver pays the claims of an upload: one fixed rule,
// so that tests know every amount in advance.
//
// Each service line is allowed 80% of its charge and paid 80% of what is
// allowed (each rounded to the cent); the part of the charge above the
// allowed amount is a contractual adjustment (CO 45), the rest of the
// allowed amount the patient's coinsurance (PR 2). A Medicare claim (SBR09
// "MB") carries the remark on the patient's appeal rights (MA01). A claim
// billed to its payer as the second or third (SBR01 "S" or "T") is
// processed as such (CLP02 "2" or "3"), so that the submitter's
// remittance import, which keeps the primary payer's adjudication only,
// leaves it alone.
//
// One payment (one 835 transaction set, one check) goes out per billing
// provider's transaction set and payer; checks and payer claim numbers are
// numbered from the upload's interchange control number.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/x12_returns/remittance_advice.h"
#include "tools/x12_returns/uploaded_claim_file.h"

namespace emc::tools {

// The allowed and paid shares, in percent.
inline constexpr int kAllowedPercent = 80;
inline constexpr int kPaidPercent = 80;

// Where the answer of one uploaded claim stands.
struct ClaimPlace {
  std::size_t payment = 0;  // in InterchangePayments::payments
  std::size_t claim = 0;    // in that payment's claims
};

struct InterchangePayments {
  std::vector<Payment> payments;
  // places[g][s][c]: claim c of set s of group g of the upload.
  std::vector<std::vector<std::vector<ClaimPlace>>> places;

  const PaidClaim& Of(const ClaimPlace& place) const {
    return payments[place.payment].claims[place.claim];
  }
};

// `payment_date` (CCYYMMDD) goes into every BPR16.
InterchangePayments PayByFixedRule(const UploadedInterchange& upload,
                                   const std::string& payment_date);

}  // namespace emc::tools
