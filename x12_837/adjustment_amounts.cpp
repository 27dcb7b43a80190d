#include "x12_837/adjustment_amounts.h"

#include <cmath>

#include "x12_837/value_format.h"

namespace emc::x12 {

bool ItemisesAdjudication(std::string_view billed_type, std::string_view other_type) {
  return billed_type == "Medicare" || other_type == "Medicare";
}

double RoundedToCents(double amount) { return std::round(amount * 100.0) / 100.0; }

bool SameCents(double a, double b) { return std::llround(a * 100.0) == std::llround(b * 100.0); }

std::string UnsignedAmountText(double amount) { return AmountText(std::fabs(amount)); }

std::string NonCoveredAmount(double charge, double allowed, double adjustment) {
  const double accounted = allowed + std::fabs(adjustment);
  if (SameCents(accounted, charge)) return {};
  return UnsignedAmountText(RoundedToCents(charge - accounted));
}

}  // namespace emc::x12
