#include "base/run_condition.h"

namespace emc::base {

void ShowRunConditions(UserInterface& ui, const RunConditions& conditions) {
  for (const RunCondition& condition : conditions) {
    ui.ShowMessage(condition.kind, condition.message, Buttons::kOk);
  }
}

}  // namespace emc::base
