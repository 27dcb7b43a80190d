// What every loop writer of the claim file works with: the run's claim-file
// object, the practice data module whose data sets the claim file builder
// has positioned on the claim being written, the person (for the messages
// of a missing required value) and the clock (dates of the file, and the
// century of two-digit years in text dates).
//
// The builder makes one LoopContext per run and hands it to every writer.

#pragma once

#include "base/platform.h"
#include "base/user_interface.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"
#include "x12_837/ansi_file.h"

namespace emc::x12 {

struct LoopContext {
  TANSIFile& file;
  db::TdmOrvaneCurrent& practice;
  base::UserInterface& ui;
  base::Clock& clock;
  // Which policy the run bills, and so which of the case's numbered
  // fields the loops read.
  const db::ClaimRunKind& run;
};

}  // namespace emc::x12
