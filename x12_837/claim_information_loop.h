// Loop 2300 (claim information) and loop 2305 of one claim.
//
// The CLM segment is written in two pieces: WriteClaimHeader puts its first
// piece (label, "CLM", CLM01 and the separator that opens CLM02) into
// MainFile and the rest into StageA; at the claim end the builder writes
// CLM02, the claim's total charge, between them.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

// CLM, the claim dates, PWK and CN1.
void WriteClaimHeader(LoopContext& context);

// The 2300 references, K3, NTE, CR1, CR2, the condition segments, HI, CR7
// and HSD, to StageB.
void WriteClaimDetails(LoopContext& context);

// The claim amount segments, to MainFile at the claim end.
void WriteClaimAmounts(LoopContext& context);

}  // namespace emc::x12
