#include "remittance/headless_tracker.h"

#include "app/host.h"
#include "remittance/remittance_tracker.h"

namespace emc::remittance {

bool RunTrackerWithoutWindow(db::TdmOrvaneCurrent& dm, app::UserInterface& ui) {
  RemittanceTracker tracker(dm, ui);
  if (!tracker.Open()) throw app::EndProgram(0);
  return tracker.Ok();
}

}  // namespace emc::remittance
