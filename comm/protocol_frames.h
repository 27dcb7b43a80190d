// Where a file-transfer protocol's own bytes begin in what a board has shown.
//
// A board announces a transfer with screen text ("ready to RECEIVE",
// "SENDING REPORT/MAIL") and starts its protocol program at once, so the
// line may hold the rest of that text, then the program's first frame, when
// our side starts its own program. The text must not reach the program: a
// Zmodem sender that reads the "C" of "RECEIVE" takes it for a receiver
// asking for Ymodem, and the two programs then talk past each other until
// their time-outs give way, close to a minute later.

#pragma once

#include <cstddef>
#include <string_view>

#include "comm/file_transfer.h"

namespace emc::comm {

// The length of the screen text at the start of `input`: everything before
// the protocol's first frame (Zmodem: a header's "*" and ZDLE; Kermit: the
// SOH that starts a packet). A frame start cut off at the end of `input` is
// not counted as text.
std::size_t ScreenTextBeforeFrame(std::string_view input, Protocol protocol);

}  // namespace emc::comm
