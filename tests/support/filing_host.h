// A receiver's folders and the ports of filing for tests of received
// reports: a scripted person, an INI registry, a clock that stands at
// 2 February 2026 09:05 (dated names "3395" + n), a program runner that
// records the documents it opened, recording windows, and report writers
// that write a line naming what they were given and record their calls.

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/ini_registry.h"
#include "base/scripted_ui.h"
#include "reports/received_report_windows.h"
#include "reports/report_filing.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/startup_host.h"

namespace emc::testing {

class FilingHost {
 private:
  ScratchFolder folder_;  // first: the registry file lies in it

 public:
  FilingHost();

  // The receiver "RIR1" with its folders under <scratch>/root/RIR1.
  reports::ReceiverFiling receiver;
  base::ScriptedUserInterface ui;
  base::IniRegistry registry;
  FixedClock clock;
  RecordingProgramRunner programs;
  reports::RecordingReceivedReportWindows windows;
  reports::FilingPorts ports;

  // "ack <x12> -> <ACK report>", "status text <x12> -> <report>",
  // "import <era>", with the file names
  // only, in the order of the calls.
  std::vector<std::string> calls;

  const std::filesystem::path& scratch() const { return folder_.path(); }
  std::filesystem::path Emc(const std::string& name) const { return receiver.emc_folder / name; }
  // Writes the session's received file "ANSI" + n + ".RPT".
  void Receive(int n, const std::string& text) const;
  // The session's filing of "ANSI1.RPT" .. "ANSI<count>.RPT".
  int FileSession(int count);
  // The file names in `folder`, sorted.
  static std::vector<std::string> FilesIn(const std::filesystem::path& folder);
};

}  // namespace emc::testing
