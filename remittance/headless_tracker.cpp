#include "remittance/headless_tracker.h"

#include "base/host.h"
#include "remittance/remittance_tracker.h"

namespace emc::remittance {

bool RunTrackerWithoutWindow(db::TdmOrvaneCurrent& dm, base::UserInterface& ui) {
  RemittanceTracker tracker(dm, ui);
  if (!tracker.Open()) throw base::EndProgram(0);
  return tracker.Ok();
}

}  // namespace emc::remittance
