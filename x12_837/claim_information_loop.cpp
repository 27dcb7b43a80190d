#include "x12_837/claim_information_loop.h"

namespace emc::x12 {

void WriteClaimHeader(LoopContext& context) {
  // CLM first piece to MainFile; CLM second piece, DTP family, PWK, CN1 to StageA.
}

void WriteClaimDetails(LoopContext& context) {
  // REF family, K3, NTE, CR1, CR2, CRC family, HI, CR7, HSD to StageB.
}

void WriteClaimAmounts(LoopContext& context) {
  // AMT F5 and AMT NE.
}

}  // namespace emc::x12
