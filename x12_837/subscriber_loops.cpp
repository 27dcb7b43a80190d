#include "x12_837/subscriber_loops.h"

namespace emc::x12 {

void WriteSubscriberLoops(LoopContext& context) {
  // 2000B HL, SBR, PAT; 2010BA, 2010BB, 2000C and 2010CA.
}

}  // namespace emc::x12
