// Everything the claims logic reaches outside itself, handed down from the
// entry point: the person (UserInterface) and the machine (Registry, Clock,
// ProgramRunner, Keyboard), plus the program's own folder.

#pragma once

#include <stdexcept>
#include <string>

#include "base/platform.h"
#include "base/user_interface.h"

namespace emc::base {

struct Host {
  UserInterface& ui;
  Registry& registry;
  Clock& clock;
  ProgramRunner& programs;
  Keyboard& keyboard;
  // The folder of the executable, without a trailing separator. Helper
  // programs and the help file lie there.
  std::string program_folder;
};

// Thrown where the program must end after it has told the person why (a
// start-up failure, a broken security table). The entry point catches it and
// ends the process with `exit_code`; nothing else catches it.
class EndProgram : public std::runtime_error {
 public:
  explicit EndProgram(int exit_code = 1)
      : std::runtime_error("program ends"), exit_code_(exit_code) {}
  int exit_code() const { return exit_code_; }

 private:
  int exit_code_;
};

}  // namespace emc::base
