#include "base/posix_program_runner.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace emc::base {

namespace {

// Starts the program found on PATH (or by its path) and returns its process
// id, or -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& command, bool new_process_group) {
  if (command.empty() || command.front().empty()) return -1;
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return -1;
  if (new_process_group) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return rc == 0 ? pid : -1;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

PosixProgramRunner::PosixProgramRunner(std::string opener) : opener_(std::move(opener)) {}

bool PosixProgramRunner::RunAndWait(const std::vector<std::string>& command) {
  pid_t pid = Spawn(command, /*new_process_group=*/true);
  if (pid < 0) return false;
  WaitFor(pid);
  return true;
}

bool PosixProgramRunner::OpenDocument(std::string_view path) {
  pid_t pid = Spawn({opener_, std::string(path)}, /*new_process_group=*/true);
  if (pid < 0) return false;
  // The opener may stay until its viewer is closed; a small thread collects
  // its exit status so that it does not linger as a zombie meanwhile.
  std::thread([pid] { WaitFor(pid); }).detach();
  return true;
}

}  // namespace emc::base
