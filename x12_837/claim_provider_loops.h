// Loops 2310A to 2310E of a claim: the claim's referring, rendering,
// purchased service, facility and supervising providers, to StageB. The
// claim file builder decides which of them a claim gets.

#pragma once

#include "x12_837/loop_context.h"

namespace emc::x12 {

void WriteReferringProvider(LoopContext& context);         // 2310A
void WriteRenderingProvider(LoopContext& context);         // 2310B
void WritePurchasedServiceProvider(LoopContext& context);  // 2310C
void WriteServiceFacility(LoopContext& context);           // 2310D
void WriteSupervisingProvider(LoopContext& context);       // 2310E

}  // namespace emc::x12
