#include "x12_837/loop_context.h"

#include <utility>

#include "practice_db/claim_selection.h"

namespace emc::x12 {

void HaltRun(LoopContext& context, std::string message) {
  context.conditions.push_back(
      {base::MessageKind::kError, std::move(message), db::CurrentClaimNumber(context.practice)});
  context.file.Halted = true;
}

}  // namespace emc::x12
