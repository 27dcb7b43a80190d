#include "comm/received_name.h"

namespace emc::comm {

std::string LastNameComponent(std::string_view sender_name) {
  const std::size_t cut = sender_name.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? sender_name : sender_name.substr(cut + 1));
}

std::string ReducedReceivedName(std::string_view sender_name) {
  std::string name = LastNameComponent(sender_name);
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  const std::size_t first = name.find_first_not_of(". ");
  if (first == std::string::npos) return "";
  const std::size_t last = name.find_last_not_of(". ");
  return name.substr(first, last - first + 1);
}

bool IsSafeReceivedName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

}  // namespace emc::comm
