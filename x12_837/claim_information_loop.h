// Loop 2300 (claim information) and loop 2305 (home health care plan) of
// one claim, written from the claim value (billed_claim.h): the writers
// read no data set.
//
// The CLM segment is written in two pieces: WriteClaimHeader puts its first
// piece (label, "CLM", CLM01 and the separator that opens CLM02) into
// MainFile and the rest into StageA; at the claim end the builder writes
// CLM02, the claim's total charge, between them.
//
// Several segments take their text from the tagged notes of the case's
// "EMC Notes" (claim_notes.h): CN1 ("CN1:"), K3 ("@K3"), NTE ("@NTE") and,
// for a case without an ambulance record, CR1 and the ambulance CRC
// ("@CR1", ambulance_segments.h).

#pragma once

#include "base/run_condition.h"
#include "x12_837/ansi_file.h"
#include "x12_837/billed_claim.h"

namespace emc::x12 {

// CLM, the claim dates (claim_dates.h), PWK and CN1. Sets
// ClaimPlaceOfService. A missing accident or injury date halts the run.
void WriteClaimHeader(TANSIFile& file, base::RunConditions& conditions,
                      const BilledClaim& claim);

// To StageB: the 2300 references (REF 4N, EW, 9F, G1, F8, X4, LX, P4), K3,
// NTE, CR1, CR2, the CRC segments (ambulance, condition indicator,
// homebound, EPSDT), HI, and loop 2305 (CR7, HSD).
void WriteClaimDetails(TANSIFile& file, const BilledClaim& claim);

// To MainFile at the claim end, once the service lines have filled the
// claim money: AMT F5 (patient amount paid) and AMT NE (total purchased
// service amount).
void WriteClaimAmounts(TANSIFile& file, const BilledClaim& claim);

}  // namespace emc::x12
