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

#include "base/run_condition.h"
#include "x12_837/ansi_file.h"
#include "x12_837/billed_claim.h"

namespace emc::x12 {

void WriteClaimDates(TANSIFile& file, base::RunConditions& conditions,
                     const BilledClaim& claim);

}  // namespace emc::x12
