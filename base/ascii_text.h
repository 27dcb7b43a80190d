// Letter case of ASCII text, as the Windows names and keys that the product
// stores are compared: without regard to case, and only for A..Z.

#pragma once

#include <string>
#include <string_view>

namespace emc::base {

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t n = 0; n < a.size(); ++n)
    if (LowerAscii(a[n]) != LowerAscii(b[n])) return false;
  return true;
}

inline std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

}  // namespace emc::base
