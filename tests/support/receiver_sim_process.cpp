#include "tests/support/receiver_sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace emc::testing {

namespace {

std::string ValueAfter(const std::string& line, const std::string& label) {
  return line.starts_with(label) ? line.substr(label.size()) : "";
}

}  // namespace

ReceiverSimProcess::ReceiverSimProcess(const std::vector<std::string>& options) {
  const std::string program = std::string(EMC_BINARY_DIR) + "/tools/receiver_sim";
  std::vector<std::string> args{program};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  output_ = pipe_fds[0];
  if (rc != 0) throw std::runtime_error("cannot start " + program);

  std::vector<std::string> lines;
  std::string partial;
  while (lines.size() < 4) {
    pollfd pfd{output_, POLLIN, 0};
    if (poll(&pfd, 1, 10000) <= 0) throw std::runtime_error("receiver_sim says nothing");
    char c;
    if (read(output_, &c, 1) != 1) throw std::runtime_error("receiver_sim ended");
    if (c == '\n') {
      lines.push_back(partial);
      partial.clear();
    } else {
      partial.push_back(c);
    }
  }
  terminal_path_ = lines[0];
  submitter_id_ = ValueAfter(lines[1], "submitter ID: ");
  password_ = ValueAfter(lines[2], "password: ");
  mailbox_ = ValueAfter(lines[3], "mailbox: ");
}

int ReceiverSimProcess::Stop() {
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

ReceiverSimProcess::~ReceiverSimProcess() {
  Stop();
  if (output_ >= 0) close(output_);
}

}  // namespace emc::testing
