// The providers of one service line: loop 2420A (the rendering provider,
// tblClaimsProvider) and loop 2420B (the purchased service provider,
// tblFacility), to StageC behind the labels "Loop2420A" and "Loop2420B".
//
// Loop 2420A is sent to one payer only, the one with "EMC Payor Number"
// "G00621": NM1*82, PRV*PE when the provider's taxonomy code is a valid
// one, and, unless the carrier takes NPIs alone, the tax-identifier REF
// and the license REF*0B.
//
// Loop 2420B names the facility for a purchase line when the claim's
// facility was found (FacilityState "Found"): NM1*QB and, unless the carrier takes NPIs alone,
// REF*EI with the facility's identifier.
//
// TANSIFile::BillingTaxID holds the number of the loop's tax-identifier
// REF, so that the license REF does not send the same number again.

#pragma once

#include <string_view>

#include "x12_837/loop_context.h"
#include "x12_837/purchased_service.h"

namespace emc::x12 {

// `chart` is the patient's chart number of the labels.
void WriteLineRenderingProvider(LoopContext& context, std::string_view chart);          // 2420A
void WriteLinePurchasedServiceProvider(LoopContext& context, std::string_view chart,
                                       const LinePurchase& purchase);                   // 2420B

}  // namespace emc::x12
