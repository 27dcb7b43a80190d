// The platform emctool's commands run on: a scripted person whose messages
// are printed, the per-user INI registry, the system clock, POSIX program
// starts, a keyboard with no key held, and this executable's folder (the
// remittance programs and the help file are looked for there, as beside the
// windowed program).

#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "base/headless_keyboard.h"
#include "base/host.h"
#include "base/ini_registry.h"
#include "base/posix_program_runner.h"
#include "base/scripted_ui.h"
#include "base/system_clock.h"

namespace emc::tools {

class HeadlessHost {
 public:
  // Messages are echoed to `echo`; the registry lives in `registry_file`.
  HeadlessHost(const std::filesystem::path& registry_file, std::ostream& echo);
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  base::ScriptedUserInterface ui;
  base::IniRegistry registry;
  base::SystemClock clock;
  base::PosixProgramRunner programs;
  base::HeadlessKeyboard keyboard;
  base::Host host;
};

}  // namespace emc::tools
