// The number of days of a rebill (rebill --days, verify-report --rebill).
// The rebill dialog's days box takes three characters, so the option takes
// what the box could hold as a count of days: one to three digits, 0 to
// 999. Anything else is refused with the dialog's own message ("You must
// enter a numeric value."), before any practice is opened.

#pragma once

#include <optional>
#include <string_view>

namespace emc::tools {

std::optional<int> ParseRebillDays(std::string_view text);

// Prints the dialog's message and the command's usage; returns exit code 2.
int RefuseRebillDays(const char* usage);

}  // namespace emc::tools
