// What the loop writers of the claim file work with: the run's claim-file
// object, the practice data module whose data sets the claim file builder
// has positioned on the claim being written, the run's conditions (where a
// missing required value is recorded for the person) and the clock (dates
// of the file, and the century of two-digit years in text dates).
//
// The builder makes one LoopContext per run and hands it to the writers
// that read the data sets. (The subscriber, patient, claim information and
// claim provider loops work from the claim's values instead,
// billed_claim.h and claim_providers.h.)

#pragma once

#include <cstdint>
#include <string>

#include "base/platform.h"
#include "base/run_condition.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"
#include "x12_837/ansi_file.h"

namespace emc::x12 {

struct LoopContext {
  TANSIFile& file;
  db::TdmOrvaneCurrent& practice;
  base::RunConditions& conditions;
  base::Clock& clock;
  // Which policy the run bills, and so which of the case's numbered
  // fields the loops read.
  const db::ClaimRunKind& run;
};

// A required value is missing: `message` (ending in ", creation halted.")
// is recorded as an error of the claim being written, and the run walks on
// to its end, so that the person learns of every such value at once, but
// keeps no file.
void HaltRun(LoopContext& context, std::string message);

// The same for a writer that works from a claim value, which names the
// claim (claim_number).
void HaltRun(TANSIFile& file, base::RunConditions& conditions, std::int64_t claim_number,
             std::string message);

}  // namespace emc::x12
