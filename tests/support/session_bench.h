// What a whole-session test works with besides its peer: a practice whose
// receiver "RIR1" dials the test port COM7, the receiver's EMC folder, a
// scripted user interface and a session environment that counts what the
// session asks of the rest of the program. The peer (receiver simulator,
// scripted board) is the test's; UsePort points COM7 at its terminal.

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/ini_registry.h"
#include "base/scripted_ui.h"
#include "comm/event_loop.h"
#include "comm/session_view.h"
#include "comm/transmit_emc.h"
#include "tests/support/claim_practice.h"
#include "tests/support/sample_claim_file.h"

namespace emc::testing {


class SessionBench {
 public:
  SessionBench();

  // Points COM7 at `terminal_path` and sets the receiver record's line,
  // log-on ("SUB001" and `password`) and protocol ("Z-Modem", "KERMIT").
  void UsePort(const std::string& terminal_path, const std::string& password,
               const std::string& protocol = "Z-Modem");
  void SetReceiver(const Fields& fields);

  // A claim of the run with one line, as the claim run leaves them for the
  // marks, and the prepared file to send ("RIR1.XMT").
  std::int64_t PrepareClaimFile();
  std::string ClaimStatus(std::int64_t claim);

  comm::TransmitResult Transmit(comm::SessionMode mode, comm::EventLoop& loop,
                                comm::SessionView& view);

  bool Exists(const std::string& name) const;
  std::string EmcFileText(const std::string& name) const;
  std::string Log() const { return EmcFileText("RECORD.LOG"); }

  ClaimPractice practice;
  std::filesystem::path emc_folder = practice.folder().path() / "RIR1" / "EMC";
  std::filesystem::path mailbox = practice.folder().path() / "mailbox";
  base::ScriptedUserInterface ui;
  base::IniRegistry registry;
  comm::SessionEnvironment env;
  std::optional<std::string> new_password;  // the password dialog's answer
  int rotations = 0;
  int deliveries = 0;
  std::string filed_base;
  int filed_count = -1;
};

}  // namespace emc::testing
