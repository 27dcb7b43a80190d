#include "tests/support/selection_as_claim_run.h"

#include "base/run_condition.h"

namespace emc::testing {

bool SelectAsClaimRun(db::TdmOrvaneCurrent& dm, const db::SelectionContext& context,
                      const db::ClaimRunKind& run, std::string_view program_file_prefix,
                      bool& stop) {
  const db::ClaimSelection selection = db::SelectClaims(dm, context, run, program_file_prefix);
  base::ShowRunConditions(context.ui, selection.conditions);
  stop = selection.stop;
  if (!selection.selected) return false;
  if (db::OfferVerificationReport(dm, context, selection.report)) return true;
  stop = true;
  return false;
}

}  // namespace emc::testing
