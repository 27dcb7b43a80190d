#include "x12_837/claim_provider_loops.h"

namespace emc::x12 {

void WriteReferringProvider(LoopContext& context) {
  // NM1, PRV, tax-identifier REF, PIN REF.
}

void WriteRenderingProvider(LoopContext& context) {
  // NM1, PRV, tax-identifier REF and secondary-identifier REF, or the PINS REF.
}

void WritePurchasedServiceProvider(LoopContext& context) {
  // NM1, facility tax-identifier REF.
}

void WriteServiceFacility(LoopContext& context) {
  // NM1, N3, N4, facility tax-identifier REF, facility PIN REF.
}

void WriteSupervisingProvider(LoopContext& context) {
  // NM1, tax-identifier REF, UPIN REF.
}

}  // namespace emc::x12
