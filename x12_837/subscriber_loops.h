// Loops 2000B to 2010CA of a claim: subscriber and patient hierarchical
// levels with their names, addresses and payer. Written to MainFile right
// after the claim's transaction set is chosen, before the claim loop.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

void WriteSubscriberLoops(LoopContext& context);

}  // namespace emc::x12
