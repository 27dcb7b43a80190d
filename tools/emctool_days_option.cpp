#include "tools/emctool_days_option.h"

#include <cstdio>
#include <string>

#include "base/rebill_dialog.h"

namespace emc::tools {

std::optional<int> ParseRebillDays(std::string_view text) {
  if (text.empty() || text.size() > base::kDaysOldLength) return std::nullopt;
  int days = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    days = days * 10 + (c - '0');
  }
  return days;
}

int RefuseRebillDays(const char* usage) {
  std::fprintf(stderr, "emctool: %s\nusage: emctool\n%s",
               std::string(base::kNotNumericMessage).c_str(), usage);
  return 2;
}

}  // namespace emc::tools
