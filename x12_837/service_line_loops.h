// The loops of one service line: 2400 (LX, SV1 and the line's dates,
// references, amounts and notes), 2410 (drug), 2420A and 2420B (line
// providers) and, in a secondary run, 2430 (line adjudication). Every
// segment goes to StageC behind the patient label of its loop.
//
// The claim file builder calls WriteServiceLine for every line of the claim
// it sends, in the claim's line order, with tblTransaction on the line's
// transaction and tblProcedure on its procedure; tblClaim, tblCase,
// tblPatient, tblInsurance, tblOtherInsurance, tblClaimsProvider and
// tblFacility stand on the claim's records, and the claim's states
// (FacilityState, RemittanceState) and ClaimPlaceOfService are set.
//
// Besides the segments, a line
//   - is remembered in the practice's BilledEntryList, which the billing
//     marks read once the file has been sent;
//   - is numbered: LX01 is LineNumber after adding one, and ClaimLineCount
//     grows too (the builder splits a claim whose count reaches the
//     carrier's limit, and zeroes both at the claim end);
//   - adds its money to the claim totals of TANSIFile: ClaimTotalCharge
//     ("Amount", CLM02), ClaimPatientPaid ("Guarantor Amount Paid"),
//     ClaimPrimaryPaid ("Insurance 1 Amount Paid"), ClaimAllowed ("Allowed
//     Amount") and, for a purchased-service line (purchased_service.h),
//     ClaimPurchasedCost (the procedure's "Cost of Service/Product") and
//     ClaimPurchasedAmount ("Amount");
//   - in a secondary run without a received remittance, may create its
//     adjustment rows and add to ClaimDeductible, ClaimCopay and
//     ClaimAdjustment (line_adjudication.h).
//
// A database or file error propagates and ends the run.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

void WriteServiceLine(LoopContext& context);

}  // namespace emc::x12
