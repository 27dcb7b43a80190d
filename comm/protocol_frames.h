// Where a file-transfer protocol's own bytes begin in what a board has
// shown, and what of the line's input is screen text for a person.
//
// A board announces a transfer with screen text ("ready to RECEIVE",
// "SENDING REPORT/MAIL") and starts its protocol program at once, so the
// line may hold the rest of that text, then the program's first frame, when
// our side starts its own program. The text must not reach the program: a
// Zmodem sender that reads the "C" of "RECEIVE" takes it for a receiver
// asking for Ymodem, and the two programs then talk past each other until
// their time-outs give way, close to a minute later. A Kermit sender that
// nobody answers repeats its first packet every few seconds; a receiver
// handed all the repeats at once takes the later ones for errors.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "comm/file_transfer.h"

namespace emc::comm {

// The length of what the protocol program must not get at the start of
// `input`: the screen text before the protocol's first frame (Zmodem: a
// header's "*" and ZDLE; Kermit: the SOH that starts a packet) and, for
// Kermit, every packet that a later one repeats (the program gets the last
// packet that has started). A frame start cut off at the end of `input` is
// not counted as text.
std::size_t StaleInputLength(std::string_view input, Protocol protocol);

// The line's input as the terminal panel and the session log show it: the
// text, with the protocols' frames (a Kermit packet, a Zmodem header) and
// other control bytes left out. Keeps what it needs across calls, since a
// frame may come in pieces.
class TerminalText {
 public:
  std::string Take(std::string_view input);

 private:
  enum class State { kText, kFrame, kFrameEnd };
  State state_ = State::kText;
  int pads_held_ = 0;  // "*" that may start a Zmodem header
};

}  // namespace emc::comm
