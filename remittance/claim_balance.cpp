#include "remittance/claim_balance.h"

#include "engine/engine_value.h"
#include "remittance/amount_text.h"

namespace emc::remittance {

bool AdjustmentGroupAmounts::reported() const {
  return !db::Trim(group_code).empty() && !db::Trim(first_reason).empty();
}

std::optional<std::string> BalanceFault(std::int64_t claim_number,
                                        const std::vector<AdjustmentGroupAmounts>& groups,
                                        const std::vector<CarriedLine>& lines) {
  const std::string claim = "Claim " + std::to_string(claim_number) + " does not balance: ";
  for (std::size_t n = 0; n < groups.size(); ++n) {
    const AdjustmentGroupAmounts& group = groups[n];
    if (group.reported() || group.total.IsZero()) continue;
    const std::string number = std::to_string(n + 1);
    return claim + "adjustment group " + number + " holds " + FixedTwoDecimals(group.total) +
           " but has no Group Code or no first Reason, so the secondary claim would not report "
           "it.  Please enter Group Code " + number +
           " and its first Reason, or clear its amounts, and save again.";
  }
  for (const CarriedLine& line : lines) {
    base::Cents adjustments;
    for (const AdjustmentGroupAmounts& row : line.rows) {
      if (row.reported()) adjustments += row.total;
    }
    if (line.paid + adjustments == line.charge) continue;
    const std::string entry = "Entry Number " + std::to_string(line.entry_number);
    return claim + entry + " charges " + FixedTwoDecimals(line.charge) +
           ", but the primary payer paid " + FixedTwoDecimals(line.paid) +
           " and its adjustments come to " + FixedTwoDecimals(adjustments) + ", which make " +
           FixedTwoDecimals(line.paid + adjustments) + ".  Please correct the adjustments of " +
           entry + " and save again.";
  }
  return std::nullopt;
}

}  // namespace emc::remittance
