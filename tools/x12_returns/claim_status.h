// The 277 claim status response (004010X093A1) to an upload: one status
// per claim, under the payer (HL 20), the submitter as information
// receiver (HL 21) and the billing provider (HL 19), with the subscriber
// (HL 22) and, when the patient is another person, the patient (HL 23).
//
// The claim is traced by its patient control number (TRN*2 and REF*EJ,
// CLM01) and reported finalised and paid (STC F1:65) with its charge, the
// payment the remittance advice makes and that advice's check; each
// service line gets its own status with its line control number (REF*FJ,
// the claim file's REF*6R) and service date.

#pragma once

#include "tools/x12_returns/fixed_pay_rule.h"
#include "tools/x12_returns/interchange_writer.h"
#include "tools/x12_returns/uploaded_claim_file.h"

namespace emc::tools {

// The HN group with one 277 per transaction set of `upload`.
// The statuses are dated with the group's date.
void WriteClaimStatus(InterchangeWriter& writer, const GroupHeader& group,
                      const UploadedInterchange& upload, const InterchangePayments& payments);

inline constexpr const char* kClaimStatusVersion = "004010X093A1";

}  // namespace emc::tools
