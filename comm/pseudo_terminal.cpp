#include "comm/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace emc::comm {

PseudoTerminal OpenPseudoTerminal(std::string* error) {
  PseudoTerminal pty;
  const int controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) {
    *error = std::string("Cannot create a pseudo-terminal: ") + std::strerror(errno);
    if (controller >= 0) close(controller);
    return pty;
  }
  char name[128];
  if (ptsname_r(controller, name, sizeof name) != 0) {
    *error = std::string("Cannot name the pseudo-terminal: ") + std::strerror(errno);
    close(controller);
    return pty;
  }
  const int terminal = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio{};
  if (terminal < 0 || tcgetattr(terminal, &tio) != 0) {
    *error = std::string("Cannot open ") + name + ": " + std::strerror(errno);
    if (terminal >= 0) close(terminal);
    close(controller);
    return pty;
  }
  cfmakeraw(&tio);
  tcsetattr(terminal, TCSANOW, &tio);
  pty.controller_fd = controller;
  pty.terminal_keeper_fd = terminal;
  pty.terminal_path = name;
  return pty;
}

void ClosePseudoTerminal(PseudoTerminal& pty) {
  if (pty.terminal_keeper_fd >= 0) close(pty.terminal_keeper_fd);
  if (pty.controller_fd >= 0) close(pty.controller_fd);
  pty.terminal_keeper_fd = pty.controller_fd = -1;
}

}  // namespace emc::comm
