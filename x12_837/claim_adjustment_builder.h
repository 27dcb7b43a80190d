// The claim's remittance row in a secondary claim run when the primary
// payer's remittance was not received: what loop 2320 then reports of that
// payer's adjudication, derived at the claim's end from the totals its
// service lines gathered in TANSIFile (ClaimTotalCharge, ClaimPrimaryPaid,
// ClaimAllowed, ClaimDeductible, ClaimCopay, ClaimAdjustment).
//
// The row holds
//   - "Payer Amount Paid" (AMT*D): the primary payment of the lines sent;
//   - "Adjudication Date": the latest date the lines' 2430 loops carry
//     (ClaimAdjudicationDate), so the tracker and later runs see when the
//     primary payer paid;
//   - "Patient Responsible" (AMT*F2), for a billed carrier of "Type"
//     "Medicare": the deductible and the copay. A copay that no payment
//     application recorded is derived as what the allowed amount leaves
//     after the payment and the deductible, when Medicare takes part in
//     the claim (ItemisesAdjudication, adjustment_amounts.h); the derived
//     copay goes into ClaimCopay;
//   - adjustment groups (CAS) only for what no line reports. Each
//     adjustment is reported once: a claim whose lines got adjustment rows
//     (RemittanceState "Created" by the line adjustment builder) reports
//     them in loop 2430 and none in loop 2320. A claim whose lines got none
//     reports its own: group "PR" with the deductible (reason 1) and the
//     copay (2) and group "CO" with the adjustment (42), when Medicare takes
//     part, and, when the other carrier is Medicare, the non-covered rest
//     of the charge (96). The rest is what the payment and the other
//     reasons leave of the charge, so the claim balances:
//       CLM02 = AMT*D + the CAS amounts of loops 2320 and 2430.
//     Amounts keep their sign.
//
// The row is appended to tblEOBClaimLevel and stays there: a later run of
// the claim finds it as a received one. tblEOBClaimLevel stands on it
// afterwards. A database error propagates and ends the run.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

// Appends the claim's row (tblClaim's "Chart Number" and "Claim Number")
// and returns true: every claim that reaches its end in a secondary run
// has a paid amount to report.
bool BuildClaimAdjustments(LoopContext& context);

}  // namespace emc::x12
