/*
 * Tests Medicare's part in a claim and derives a charge's unsigned non-covered rest.
 */
#include "x12_837/adjustment_amounts.h"

namespace emc::x12 {

bool ItemisesAdjudication(std::string_view billed_type, std::string_view other_type) {
  return billed_type == "Medicare" || other_type == "Medicare";
}

std::string NonCoveredAmount(base::Cents charge, base::Cents allowed, base::Cents adjustment) {
  // Charge 100, allowed 80, adjustment -15 leaves 5.
  const base::Cents rest = charge - allowed - adjustment.Abs();
  if (rest.IsZero()) return {};
  return rest.Abs().Text();
}

}  // namespace emc::x12
