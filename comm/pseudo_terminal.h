// A pseudo-terminal pair that stands in for a modem line: the controlling
// end plays the modem and the far side, the terminal end is opened by path
// as a serial line would be ("/dev/pts/5").

#pragma once

#include <string>

namespace emc::comm {

struct PseudoTerminal {
  int controller_fd = -1;      // close-on-exec, raw
  int terminal_keeper_fd = -1; // the terminal end held open, so that the
                               // controlling end sees no hang-up while the
                               // client closes and reopens its end
  std::string terminal_path;
};

// Returns controller_fd -1 and `error` on failure. The terminal end starts
// raw (no echo, no line editing), as a modem line would be.
PseudoTerminal OpenPseudoTerminal(std::string* error);
void ClosePseudoTerminal(PseudoTerminal& pty);

}  // namespace emc::comm
