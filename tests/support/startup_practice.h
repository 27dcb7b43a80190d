// A new practice, as the practice program hands it over, ready for the
// program's start-up: the dictionary with every table and the options
// record, and the receiver "RIR1" ("Indiana AdminaStar"). Records are added
// through the practice's administrator connection, which stays open until
// the first Start (the start-up takes the dictionary over and changes that
// administrator's password).

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/engine.h"
#include "tests/support/claim_practice.h"
#include "tests/support/startup_host.h"

namespace emc::testing {

class StartupPractice {
 public:
  StartupPractice();
  ~StartupPractice();

  // Before the first Start.
  void AddReceiver(const std::string& code, const Fields& extra = {});
  void UpdateReceiver(const std::string& code, const Fields& fields);
  void SetDataVersion(int version);

  // Puts an empty file of that name into the program folder.
  void PutProgram(const std::string& file_name);

  // The start-up with the command line {"RIR1", practice folder}, or with
  // `arguments`.
  std::unique_ptr<app::MainWindowState> Start();
  std::unique_ptr<app::MainWindowState> Start(std::vector<std::string> arguments);

  StartupHost env;
  const std::string practice_folder;

 private:
  std::unique_ptr<db::Connection> admin_;
};

}  // namespace emc::testing
