#include "reports/currency_text.h"

namespace emc::reports {

std::string CurrencyText(std::int64_t cents) {
  // Unsigned, so that the most negative amount has a magnitude too.
  const std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  const std::string dollars = std::to_string(magnitude / 100);
  std::string grouped;
  for (std::size_t n = 0; n < dollars.size(); ++n) {
    if (n > 0 && (dollars.size() - n) % 3 == 0) grouped += ',';
    grouped += dollars[n];
  }
  const unsigned remainder = static_cast<unsigned>(magnitude % 100);
  std::string text = cents < 0 ? "-$" : "$";
  text += grouped;
  text += '.';
  text += static_cast<char>('0' + remainder / 10);
  text += static_cast<char>('0' + remainder % 10);
  return text;
}

}  // namespace emc::reports
