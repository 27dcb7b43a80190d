// The claim selection as a claim run makes it, for tests of the selection
// and of the verification report: db::SelectClaims, its conditions shown
// through context.ui, then the verification offer when claims were
// selected.

#pragma once

#include <string_view>

#include "practice_db/claim_run_kind.h"
#include "practice_db/claim_selection.h"
#include "practice_db/practice_data.h"

namespace emc::testing {

// True when the run goes on. `stop` becomes the run's stop flag: set when
// the selection stopped the run or the person declined to go on.
bool SelectAsClaimRun(db::TdmOrvaneCurrent& dm, const db::SelectionContext& context,
                      const db::ClaimRunKind& run, std::string_view program_file_prefix,
                      bool& stop);

}  // namespace emc::testing
