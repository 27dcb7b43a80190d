// A protocol program started as a child process. Its standard input and
// output are each a descriptor the caller gives (the line itself) or a pipe
// to the parent. The program is started from an argument vector (no shell
// ever sees the arguments); its standard error goes to /dev/null.

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace emc::comm {

// The full path of `program` (a bare name is looked up on PATH), or "" when
// no executable file of that name exists.
std::string FindProgram(const std::string& program);

// What the child gets as its standard input and output; -1 for a pipe.
struct ChildStreams {
  int input = -1;
  int output = -1;
};

struct ChildProcess {
  pid_t pid = -1;
  int stdin_write = -1;   // parent's end of the child's standard input, if a pipe
  int stdout_read = -1;   // parent's end of the child's standard output, if a pipe
};

// Starts `argv[0]` (a full path) in `working_folder` ("" keeps the current
// one). The given descriptors stay the caller's to close. Returns pid -1 and
// `error` on failure.
ChildProcess StartChild(const std::vector<std::string>& argv, const std::string& working_folder,
                        ChildStreams given, std::string* error);

}  // namespace emc::comm
