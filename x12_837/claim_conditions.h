// The condition segments of loop 2300 that come from the case's own fields,
// to StageB: the condition indicator CRC of the case's code category, the
// homebound CRC (category "75") and the EPSDT referral CRC (category "ZZ").
// The ambulance certification CRC is in ambulance_segments.h.

#pragma once

#include "x12_837/ansi_file.h"
#include "x12_837/billed_claim.h"

namespace emc::x12 {

void WriteConditionSegments(TANSIFile& file, const BilledClaim& claim);

}  // namespace emc::x12
