// Loops 2320, 2330A and 2330B of a claim: the other payer's subscriber, its
// adjudication of the claim, and the other payer itself. Written for every
// claim of a secondary run and for Medicare crossover claims of a primary
// run.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

// The 2320 SBR (StageB), then DMG, OI, MOA and loops 2330A and 2330B
// (StageC).
void WriteOtherSubscriberLoops(LoopContext& context);

// At the claim end of a secondary run, after StageB is copied: the claim's
// adjustment rows when none were received, then its CAS and AMT segments,
// which depend on the totals of the service lines.
void WriteClaimAdjustments(LoopContext& context);

}  // namespace emc::x12
