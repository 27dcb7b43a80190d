/*
 * Records a missing required value as an error of a claim and marks the file halted; the context
 * form reads the claim number from the practice data.
 */
#include "x12_837/loop_context.h"

#include <utility>

#include "practice_db/claim_selection.h"

namespace emc::x12 {

void HaltRun(LoopContext& context, std::string message) {
  HaltRun(context.file, context.conditions, db::CurrentClaimNumber(context.practice),
          std::move(message));
}

void HaltRun(TANSIFile& file, base::RunConditions& conditions, std::int64_t claim_number,
             std::string message) {
  conditions.push_back({base::MessageKind::kError, std::move(message), claim_number});
  file.Halted = true;
}

}  // namespace emc::x12
