// A Host for start-up tests: a scripted person, an INI registry and a
// program folder in a scratch folder, a clock that stands still, a keyboard
// whose keys a test holds down, and a program runner that records what it
// was asked to start.

#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/host.h"
#include "base/ini_registry.h"
#include "base/scripted_ui.h"
#include "tests/support/claim_practice.h"
#include "tests/support/scratch_folder.h"

namespace emc::testing {

class HeldKeys : public base::Keyboard {
 public:
  void Press(base::Key key) { down_.insert(key); }
  bool IsKeyDown(base::Key key) override { return down_.count(key) != 0; }

 private:
  std::set<base::Key> down_;
};

class RecordingProgramRunner : public base::ProgramRunner {
 public:
  bool RunAndWait(const std::vector<std::string>& command) override {
    commands.push_back(command);
    return true;
  }
  bool OpenDocument(std::string_view path) override {
    documents.emplace_back(path);
    return true;
  }
  std::vector<std::vector<std::string>> commands;
  std::vector<std::string> documents;
};

class StartupHost {
 private:
  ScratchFolder folder_;  // first: the registry file lies in it

 public:
  StartupHost();

  base::Host& host() { return host_; }
  // The scratch folder that holds the registry file and the program folder;
  // tests make their practices in it too.
  const ScratchFolder& folder() const { return folder_; }
  const std::string& program_folder() const { return host_.program_folder; }

  base::ScriptedUserInterface ui;
  base::IniRegistry registry;
  FixedClock clock;
  RecordingProgramRunner programs;
  HeldKeys keyboard;

 private:
  base::Host host_;
};

}  // namespace emc::testing
