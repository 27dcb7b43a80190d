#include "comm/protocol_frames.h"

namespace emc::comm {

namespace {

constexpr char kZmodemPad = '*';
constexpr char kZmodemEscape = '\x18';  // ZDLE
constexpr char kKermitMark = '\x01';    // SOH

bool IsText(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0x20 && u < 0x7f) || c == '\r' || c == '\n' || c == '\t';
}

}  // namespace

std::size_t StaleInputLength(std::string_view input, Protocol protocol) {
  if (protocol == Protocol::kKermit) {
    const std::size_t mark = input.rfind(kKermitMark);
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

// A frame runs to the end of its line, line end included: a Kermit packet
// ends in its EOL (a carriage return), a Zmodem hex header in CR LF.
std::string TerminalText::Take(std::string_view input) {
  std::string text;
  for (char c : input) {
    if (state_ == State::kFrame) {
      if (c == '\r' || c == '\n') state_ = State::kFrameEnd;
      continue;
    }
    if (state_ == State::kFrameEnd) {
      state_ = State::kText;
      if (c == '\n' || c == '\x8a') continue;  // the line feed of the frame's line end
    }
    if (c == kZmodemPad) {
      ++pads_held_;  // a header may be starting: "**" or "*" and ZDLE
      continue;
    }
    if (c == kKermitMark || c == kZmodemEscape) {
      pads_held_ = 0;
      state_ = State::kFrame;
      continue;
    }
    text.append(static_cast<std::size_t>(pads_held_), kZmodemPad);
    pads_held_ = 0;
    if (IsText(c)) text += c;
  }
  return text;
}

}  // namespace emc::comm
