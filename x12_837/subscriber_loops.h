// Loops 2000B to 2010CA of a claim: the subscriber level with its name,
// payer and responsible party, and, when the patient is not the
// subscriber, the patient level with the patient's name. Written to
// MainFile right after the claim's transaction set is chosen, before the
// claim loop, from the claim as the run bills it (billed_claim.h); no data
// set is read.
//
// The patient is the subscriber when the insured's chart number is empty,
// or when it is the patient's and the insured's last and first names are
// the patient's.
//
// A missing date of birth or date of death shows its own message ending in
// ", creation halted." and sets Halted: the claim is still written (with
// the date empty) and the walk goes on, but the run keeps no file. A
// patient who is not the subscriber yet has the relationship "18" (self),
// or who is not the insured of a Medicare claim, stops the run: the writer
// throws InvalidPolicyHolder, whose message the builder shows as
// "Error: " + message.

#pragma once

#include <stdexcept>

#include "base/run_condition.h"
#include "x12_837/ansi_file.h"
#include "x12_837/billed_claim.h"

namespace emc::x12 {

// The claim names a policy holder that no claim may name; the run stops
// and keeps no file.
class InvalidPolicyHolder : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sets CurrentClaimNumber to -1, then writes 2000B HL, SBR and PAT, 2010BA,
// 2010BB, 2010BC and, when the patient is not the subscriber, 2000C HL and
// PAT and 2010CA. Throws InvalidPolicyHolder (above).
void WriteSubscriberLoops(TANSIFile& file, base::RunConditions& conditions,
                          const BilledClaim& claim);

}  // namespace emc::x12
