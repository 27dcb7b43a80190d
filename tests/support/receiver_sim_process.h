// The receiver simulator program run for one test: started with its options
// (argument vector, no shell), its first lines of output read (the terminal
// path, submitter ID, password, mailbox), stopped by SIGTERM at the end.

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace emc::testing {

class ReceiverSimProcess {
 public:
  // Throws std::runtime_error when the program cannot start or says
  // nothing.
  explicit ReceiverSimProcess(const std::vector<std::string>& options);
  ~ReceiverSimProcess();
  ReceiverSimProcess(const ReceiverSimProcess&) = delete;
  ReceiverSimProcess& operator=(const ReceiverSimProcess&) = delete;

  const std::string& terminal_path() const { return terminal_path_; }
  const std::string& submitter_id() const { return submitter_id_; }
  const std::string& password() const { return password_; }
  const std::string& mailbox() const { return mailbox_; }

  // SIGTERM, then the exit status as waitpid gives it.
  int Stop();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string terminal_path_, submitter_id_, password_, mailbox_;
};

}  // namespace emc::testing
