// The loops of one service line: 2400 (LX, SV1 and the line's dates,
// references, amounts and notes), 2410 (drug), 2420A and 2420B (line
// providers) and, in a secondary run, 2430 (line adjudication). Every
// segment goes to StageC.
//
// The claim file builder calls WriteServiceLine with tblTransaction on the
// line's transaction and tblProcedure on its procedure. The line is
// recorded in the practice's billed-entry list, counted in LineNumber and
// ClaimLineCount (the builder splits a claim whose count reaches the
// carrier's limit), and its money added to the claim totals.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

void WriteServiceLine(LoopContext& context);

}  // namespace emc::x12
