#include "comm/received_name.h"

namespace emc::comm {

std::string LastNameComponent(std::string_view sender_name) {
  const std::size_t cut = sender_name.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? sender_name : sender_name.substr(cut + 1));
}

bool IsSafeReceivedName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

}  // namespace emc::comm
