#include "base/rebill_dialog.h"

#include <charconv>

namespace emc::base {

bool ParseDaysOld(std::string_view text, int& days) {
  // An optional sign, then digits only: no blanks, no decimals.
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '+' || negative)) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc()) return false;
  days = negative ? -value : value;
  return true;
}

bool TformRebill::OkClick(UserInterface& ui) {
  int parsed = 0;
  if (!ParseDaysOld(DaysOld, parsed)) {
    ui.Error(kNotNumericMessage);
    return false;
  }
  days = parsed;
  primary = primary_checked;
  return true;
}

std::string TformRebill::Explanation() const {
  int parsed = 0;
  if (!ParseDaysOld(DaysOld, parsed)) return "Enter the number of days, for example 30.";
  const std::string payer = primary_checked ? "primary" : "secondary";
  return "Sends again the " + payer + " claims billed " + std::to_string(parsed) +
         (parsed == 1 ? " day" : " days") + " ago or earlier that the " + payer +
         " payer has not paid.";
}

void TformRebill::CancelClick() {
  days = 0;
  DaysOld = std::to_string(days);
}

}  // namespace emc::base
