// Two serial lines joined by a pseudo-terminal, on one event loop: the
// controlling end plays the far side, the terminal end is opened by its path
// as the program opens its modem port. For tests of the communication layer.

#pragma once

#include <memory>
#include <string>

#include "comm/poll_event_loop.h"
#include "comm/pseudo_terminal.h"
#include "comm/serial_line.h"

namespace emc::testing {

struct LinePair {
  explicit LinePair(double speed = 1.0);
  ~LinePair();

  comm::PollEventLoop loop;
  comm::PseudoTerminal pty;
  std::unique_ptr<comm::SerialLine> far;   // the controlling end
  std::unique_ptr<comm::SerialLine> near;  // opened by path
};

// Bytes of the given size: every byte value in turn, then pseudo-random.
std::string TestBytes(std::size_t size, unsigned seed = 1);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace emc::testing
