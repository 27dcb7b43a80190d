// Loop 2430 of a service line in a secondary claim run: how the primary
// payer adjudicated the line. SVD reports the primary payment, one CAS per
// adjustment row of the line (tblEOBTransLevel) its adjustments, and DTP*573
// the adjudication date: that of the claim's received remittance, else the
// day the primary payer's payment applied to the line was posted (its
// "Date From"). A line without either halts the run, since the guide
// rejects a 2430 loop without its date. The latest date written for the
// claim is kept in ClaimAdjudicationDate for the claim's derived row.
//
// Adjustment rows come from the remittance import when the primary payer's
// remittance was received (RemittanceState "Found"). Otherwise the line
// adjustment builder derives them from the payments applied to the line
// and appends them to tblEOBTransLevel, where they stay; RemittanceState
// becomes "Created" once it has made rows for a line of the claim.
//
// Every segment goes to StageC behind the label "Loop2430". SVD and CAS are
// stripped of trailing separators only: a paid amount of 100 stays 100.

#pragma once

#include <string_view>

#include "x12_837/loop_context.h"

namespace emc::x12 {

// SVD, the line's CAS and DTP*573 for the line on which tblTransaction
// stands. `chart` is the patient's chart number of the labels.
void WriteLineAdjudication(LoopContext& context, std::string_view chart);

// The line adjustment builder, for the line on which tblTransaction
// stands. When the claim has an insurance payment ("Transaction Type" "I"
// among its transactions) or one is applied to the line (a line split off
// its claim), it sums the payments applied to the line
// (tblPax, "Charge Reference" the line's "Entry Number") by the type of the
// paying transaction: "P..." deductible, "J...", "K...", "L..." copay,
// "T..." insurance adjustment.
//
// When Medicare takes part in the claim, as the billed or the other
// carrier (ItemisesAdjudication, adjustment_amounts.h), the sums become the
// amounts of reasons "1" (deductible), "2" (copay) and "42" (adjustment)
// and are added to ClaimDeductible, ClaimCopay and ClaimAdjustment, which
// the claim's own row reads (claim_adjustment_builder.h). For a primary carrier
// (tblOtherInsurance) of "Type" "Medicare" the non-covered amount of reason
// "96" is what the allowed amount and the adjustment leave of the charge
// (adjustment_amounts.h).
//
// It appends a row of group "PR" (reasons 1 and 2) and one of group "CO"
// (reasons 42 and 96) for the groups that have amounts, and returns true;
// false when the claim has no insurance payment or the line no amount. A
// line that already has rows of the claim (an earlier run stopped before
// the claim's end) keeps them and gets no second set.
bool BuildLineAdjustments(LoopContext& context);

}  // namespace emc::x12
