// Money as the printed reports show it: the currency format of United
// States regional settings, "$1,234.50", with a thousands separator, exactly
// two decimals and a leading minus for negative amounts ("-$12.00").
//
// Reports add money up in whole cents, so that a total is exactly the sum of
// the amounts printed above it, whatever their number or size.

#pragma once

#include <cstdint>
#include <string>

namespace emc::reports {

// "$0.00", "$1,234.50", "$12,345,678.90", "-$0.05".
std::string CurrencyText(std::int64_t cents);

}  // namespace emc::reports
