#include "x12_837/element_text.h"

namespace emc::x12 {

std::string WithoutSeparators(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '*' || c == ':' || c == '~' || byte < 0x20 || byte == 0x7f) c = ' ';
  }
  return out;
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace emc::x12
