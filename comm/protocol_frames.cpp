#include "comm/protocol_frames.h"

namespace emc::comm {

namespace {

constexpr char kZmodemPad = '*';
constexpr char kZmodemEscape = '\x18';  // ZDLE
constexpr char kKermitMark = '\x01';    // SOH

}  // namespace

std::size_t ScreenTextBeforeFrame(std::string_view input, Protocol protocol) {
  if (protocol == Protocol::kKermit) {
    const std::size_t mark = input.find(kKermitMark);
    return mark == std::string_view::npos ? input.size() : mark;
  }
  // A Zmodem header starts with one or two pads and the escape character.
  constexpr char kHeaderStart[] = {kZmodemPad, kZmodemEscape};
  std::size_t start = input.find(std::string_view(kHeaderStart, sizeof kHeaderStart));
  if (start == std::string_view::npos) {
    // Pads at the very end may be a header whose rest is still on its way.
    start = input.size();
    while (start > 0 && input[start - 1] == kZmodemPad) --start;
    return start;
  }
  if (start > 0 && input[start - 1] == kZmodemPad) --start;
  return start;
}

}  // namespace emc::comm
