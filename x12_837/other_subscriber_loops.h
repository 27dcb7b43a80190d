// Loops 2320, 2330A and 2330B of a claim: the other payer's subscriber,
// that payer's adjudication of the claim, and the other payer itself.
//
// The other payer is the claim's other carrier (tblOtherInsurance): in a
// secondary claim run the primary carrier, whose adjudication the claim
// reports, and in a primary run the second carrier of a Medicare crossover
// claim (the claim file builder decides which claims get the loops). The
// case's fields of that payer's policy are those numbered 1 in a secondary
// run and 2 in a primary run ("Policy Number #1", "Accept Assignment #1",
// ...); tblOtherInsured stands on the policy holder.
//
// Where the segments go:
//   StageB      SBR, the last segment of the claim's 2300 to 2320 part;
//   MainFile    at the claim end, after StageB is copied: the CAS and AMT
//               segments of loop 2320, which the service lines' totals
//               decide (secondary runs only);
//   StageC      DMG, OI, MOA and loops 2330A (NM1, N3, N4) and 2330B (NM1,
//               DTP*573, REF), ahead of the service lines.
// Every segment carries the patient label of its loop ("Loop2320",
// "Loop2330A", "Loop2330B").
//
// The claim's remittance row (tblEOBClaimLevel) gives CAS, AMT, MOA and the
// adjudication date, but a received row's AMT*D is the payment of the
// claim's own lines (the sum of their SVD02) less the claim-level CAS, so
// that each part of a claim split by the line limit balances. The row is the row the remittance import stored for the claim
// (RemittanceState "Found"), or, at the end of a secondary claim without
// one, the row the claim adjustment builder makes (claim_adjustment_builder.h,
// RemittanceState "Created"). MOA and DTP*573 are written at the claim's
// start and so only from a received row.
//
// A missing or unusable date of birth of the other policy holder shows
// "Date of Birth is required for " + its chart number + ", creation
// halted." and halts the run (the file is discarded at its end). A
// database error propagates and ends the run.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

// At the claim's start: SBR (StageB); DMG, OI, MOA, 2330A and 2330B
// (StageC).
void WriteOtherSubscriberLoops(LoopContext& context);

// At the claim end of a secondary run, after StageB is copied: the claim
// adjustment builder when no remittance was received for the claim, then
// the CAS segments of adjustment groups 1 to 5 and the AMT segments D
// (payer paid, always), B6 (allowed, for a billed Medicare carrier), F2,
// AU, D8, DY, F5, T and T2 (each when not zero).
void WriteClaimAdjustments(LoopContext& context);

}  // namespace emc::x12
