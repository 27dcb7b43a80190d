// Starting programs on a POSIX system.
//
// A program is started from its argument list, never through a shell, so
// that nothing in a file name or a stored value is ever read as a command.
// RunAndWait starts it in a new process group (a Ctrl+C meant for it does
// not end this program, and the reverse) and waits without a time limit.
// OpenDocument hands the file to the desktop's opener, "xdg-open", and does
// not wait.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"

namespace emc::base {

class PosixProgramRunner : public ProgramRunner {
 public:
  // `opener` is the program that OpenDocument starts with the path.
  explicit PosixProgramRunner(std::string opener = "xdg-open");

  bool RunAndWait(const std::vector<std::string>& command) override;
  bool OpenDocument(std::string_view path) override;

 private:
  std::string opener_;
};

}  // namespace emc::base
