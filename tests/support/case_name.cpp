#include "tests/support/case_name.h"

namespace emc::testing {

std::string NameFrom(std::string_view text) {
  std::string name;
  bool raise = false;
  for (char c : text) {
    if (c == '\'') continue;  // "Worker's" stays one word
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) {
      raise = true;
      continue;
    }
    name += raise && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    raise = false;
  }
  return name.empty() ? "Empty" : name;
}

}  // namespace emc::testing
