// Amounts of the adjustment rows that a secondary claim run creates when the
// primary payer's remittance was not received: the line adjustments of loop
// 2430 and the claim adjustments of loop 2320 compute their cents the same
// way, so a claim's lines and its totals never disagree by a rounding.

#pragma once

#include <string>
#include <string_view>

#include "base/cents.h"

namespace emc::x12 {

// Whether the rows of a claim without a received remittance itemise the
// other payer's adjudication (deductible, copay and contractual adjustment,
// reasons 1, 2 and 42): when Medicare takes part in the claim, as the
// carrier billed ("Type" of tblInsurance) or as the other carrier
// (tblOtherInsurance). The claim's row and its lines' rows take this one
// test, so that the amounts the lines report and the claim derives from
// them agree. (The non-covered rest, reason 96, is reported when the other
// carrier is Medicare, at both levels too.)
bool ItemisesAdjudication(std::string_view billed_type, std::string_view other_type);

// The non-covered amount (adjustment reason "96") of a charge: what the
// allowed amount and the contractual adjustment leave of it, without sign;
// empty when they account for all of it. The adjustment counts with its
// size whatever its sign, since the practice stores adjustments as credits
// (negative) as often as as amounts applied.
std::string NonCoveredAmount(base::Cents charge, base::Cents allowed, base::Cents adjustment);

}  // namespace emc::x12
