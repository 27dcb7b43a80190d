// emctool (or another program) as a child process of a test: started with
// fork and exec, without a shell, its standard output and error gathered in
// one file (or the error in a file of its own), with extra environment
// variables.

#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace emc::testing {

#ifdef EMC_BINARY_DIR
// The emctool built beside the tests ("" when it is not built). Inline:
// only the test programs know where the build lies.
inline std::string EmctoolPath() {
  const std::string tool = std::string(EMC_BINARY_DIR) + "/tools/emctool";
  return std::filesystem::exists(tool) ? tool : std::string();
}
#endif

struct ToolResult {
  int exit_code = -1;  // -1 when a signal ended it
  int signal = 0;      // the signal that ended it, else 0
  std::string output;  // standard output and error together, or the output alone
  std::string error;   // the standard error when it has a file of its own
};

class ToolProcess {
 public:
  // Starts `program` with `arguments`; `environment` is added to this
  // process's environment. The output goes to `output_file`, the error
  // output to `error_file` or, when that is empty, to `output_file` too.
  ToolProcess(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::pair<std::string, std::string>>& environment,
              std::filesystem::path output_file, std::filesystem::path error_file = {});
  ~ToolProcess();  // kills a child that still runs
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits until the child has stopped itself (SIGSTOP); false when it ended
  // instead.
  bool WaitUntilStopped();
  void Continue();
  ToolResult Wait();

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_file_;
  std::filesystem::path error_file_;
};

// Runs a program to its end.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::filesystem::path& output_file,
                   const std::filesystem::path& error_file = {});

}  // namespace emc::testing
