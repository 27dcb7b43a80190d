// Loops 2310A to 2310E of a claim: the claim's referring, rendering,
// purchased service, facility and supervising providers, to StageB behind
// the patient label of each loop ("Loop2310A" ... "Loop2310E"). The claim
// file builder decides which of them a claim gets and reads those
// providers into a ClaimProviders value (claim_providers.h); the writer
// reads no data set.
//
// Each loop is an NM1 (name and NPI, else tax identifier), for some a PRV
// (taxonomy) or N3 and N4 (address), and secondary-identifier REFs. A
// carrier that takes NPIs alone (IsNpiOnlyCarrier) gets none of those REFs
// but the rendering provider's number from tblPINS.
//
// TANSIFile::BillingTaxID holds the number of the loop's first REF (the
// tax identifier); the later REFs of the loop leave out a number equal to
// it, so that no number is sent twice.

#pragma once

#include "x12_837/ansi_file.h"
#include "x12_837/billed_claim.h"
#include "x12_837/claim_providers.h"

namespace emc::x12 {

// The loops of the providers that `providers` holds, in this order:
//
// 2310A: NM1*DN, PRV*RF when the provider's "Extra 2" is a taxonomy code,
// the tax-identifier REF and the PIN REF (the "R" row, else for a few
// payers the "License Number", else the "UPIN"; qualifier "1G", or "0B"
// for payer "BS017", when the row gives none).
//
// 2310B: NM1*82, PRV*PE when the run's receiver bills as a group practice,
// then the tax-identifier REF and the provider's secondary identifier
// (SelectProviderSecondaryID, its qualifier mapped to one the loop takes),
// or, for an NPI-only carrier, the provider's "P" row number as stored.
//
// 2310C, only when the facility buys services for the practice
// ("Purchased_Services"): NM1*QB with the facility's name and REF*EI.
//
// 2310D: NM1 ("LI" laboratory, "77" "Miscellaneous", the facility's
// "Entity_ID_Code", else "FA"), N3, N4, REF*TJ and the facility's PIN REF
// (the "F" row, else the case's or provider's care plan oversight number
// or the case's hospice number with "LU").
//
// 2310E: NM1*DQ, the tax-identifier REF and REF*1G with the "UPIN".
//
// The claim gives the patient's chart number of the labels and the billed
// carrier.
void WriteClaimProviderLoops(TANSIFile& file, const BilledClaim& claim,
                             const ClaimProviders& providers);

}  // namespace emc::x12
