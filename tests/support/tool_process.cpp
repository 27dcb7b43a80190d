#include "tests/support/tool_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/file_text.h"

namespace emc::testing {

ToolProcess::ToolProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::pair<std::string, std::string>>& environment,
                         std::filesystem::path output_file, std::filesystem::path error_file)
    : output_file_(std::move(output_file)), error_file_(std::move(error_file)) {
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int out = ::open(output_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) ::_exit(126);
    const int error =
        error_file_.empty() ? out : ::open(error_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (error < 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(error, 2);
    ::close(out);
    if (error != out) ::close(error);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
}

ToolProcess::~ToolProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

bool ToolProcess::WaitUntilStopped() {
  int status = 0;
  if (::waitpid(pid_, &status, WUNTRACED) != pid_) return false;
  if (WIFSTOPPED(status)) return true;
  pid_ = -1;  // it ended; nothing left to wait for
  return false;
}

void ToolProcess::Continue() { ::kill(pid_, SIGCONT); }

ToolResult ToolProcess::Wait() {
  ToolResult result;
  int status = 0;
  if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  pid_ = -1;
  result.output = ReadFile(output_file_);
  if (!error_file_.empty()) result.error = ReadFile(error_file_);
  return result;
}

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::filesystem::path& output_file,
                   const std::filesystem::path& error_file) {
  return ToolProcess(program, arguments, environment, output_file, error_file).Wait();
}

}  // namespace emc::testing
