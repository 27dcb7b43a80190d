#include "x12_837/other_subscriber_loops.h"

namespace emc::x12 {

void WriteOtherSubscriberLoops(LoopContext& context) {
  // SBR; DMG, OI, MOA; 2330A NM1, N3, N4; 2330B NM1, DTP 573, REF.
}

void WriteClaimAdjustments(LoopContext& context) {
  // BuildClaimAdjustments, then CAS groups 1 to 5 and the 2320 AMT segments.
}

}  // namespace emc::x12
