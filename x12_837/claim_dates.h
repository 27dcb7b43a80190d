// The claim dates of loop 2300: up to seventeen DTP segments, to StageA
// behind the CLM segment. Each date of the case is written when it is
// usable (IsUsableDate); the onset, accident and menstrual dates also
// depend on what the case says about the accident and the illness.
//
// An accident without a usable "Date of Injury/Illness", or an illness
// indicator "LMP" without one, shows its message ending in ", creation
// halted." and sets Halted: the DTP is written without its date and the
// walk goes on, but the run keeps no file.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

void WriteClaimDates(LoopContext& context);

}  // namespace emc::x12
