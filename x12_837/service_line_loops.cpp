#include "x12_837/service_line_loops.h"

#include "practice_db/claim_selection.h"

namespace emc::x12 {

void WriteServiceLine(LoopContext& context) {
  db::RememberBilledEntry(context.practice);
  // Loop 2400 from LX on, 2410, 2420A, 2420B and 2430; LX numbers the line:
  ++context.file.LineNumber;
  ++context.file.ClaimLineCount;
}

}  // namespace emc::x12
