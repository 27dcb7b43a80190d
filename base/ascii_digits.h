// Whether a text is made of the digits 0-9 only. Locale-free on purpose:
// element values, file names and amounts are ASCII whatever the machine's
// language. An empty text has no other character, so it passes; callers that
// need a number check for emptiness themselves.

#pragma once

#include <algorithm>
#include <string_view>

namespace emc::base {

inline bool AllAsciiDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace emc::base
