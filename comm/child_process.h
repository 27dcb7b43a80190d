// A protocol program started as a child process with its standard input and
// output on pipes. The program is started from an argument vector (no shell
// ever sees the arguments); its standard error goes to /dev/null.

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace emc::comm {

// The full path of `program` (a bare name is looked up on PATH), or "" when
// no executable file of that name exists.
std::string FindProgram(const std::string& program);

struct ChildProcess {
  pid_t pid = -1;
  int stdin_write = -1;   // parent's end of the child's standard input
  int stdout_read = -1;   // parent's end of the child's standard output
};

// Starts `argv[0]` (a full path) in `working_folder` ("" keeps the current
// one). Returns pid -1 and `error` on failure.
ChildProcess StartChild(const std::vector<std::string>& argv, const std::string& working_folder,
                        std::string* error);

}  // namespace emc::comm
