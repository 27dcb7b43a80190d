// "Electronic R&emittance" (btnERNClick): download the receiver's new
// remittance files, then hand them to one of the two remittance programs
// that are installed beside this program:
//
//   "RUVA12.EXE"  ANSI 835 remittance advice ("ANSI Remittance"), given the
//                 ERA folder;
//   "QZERN.EXE"   NSF remittance files ("NSF Remittance"), given the third
//                 argument of this program's command line.
//
// The command, in order:
//
//   1. with both programs present, "Both NSF Remittance and ANSI Remittance
//      are installed.  Would you like to use ANSI Remittance?" (Yes ANSI,
//      No NSF, Cancel ends the command);
//   2. "Download New Electronic Remittance Files?" (Yes downloads, No goes
//      straight to the program, Cancel ends the command);
//   3. the main window hides, the program runs with the argument list
//        program  practice-argument  CS|NOT  folder-or-third-argument
//      ("CS" only for a fourth argument of exactly "CS"), and the command
//      waits for it to end; a program that cannot be started is passed over
//      without a message;
//   4. the main window shows again.
//
// The programs belong to other products; only their argument lists are
// fixed here, and they are started without a shell. The download (a
// session in remittance mode that files what it fetches and imports every
// 835) is the caller's: see RemittanceHooks.

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "base/user_interface.h"

namespace emc::remittance {

inline constexpr std::string_view kAnsiRemittanceProgram = "RUVA12.EXE";
inline constexpr std::string_view kNsfRemittanceProgram = "QZERN.EXE";

// What the command works with: the found programs and the arguments it
// passes on.
struct RemittanceEnvironment {
  base::UserInterface& ui;
  base::ProgramRunner& programs;
  std::string ansi_program;       // the path of "RUVA12.EXE", "" when absent
  std::string nsf_program;        // the path of "QZERN.EXE", "" when absent
  std::string practice_argument;  // this program's second argument
  std::string remittance_value;   // its third argument
  std::string server_argument;    // its fourth argument, as given
  std::string era_folder;
};

struct RemittanceHooks {
  // Runs the download session in remittance mode: log-on, "@payzmodem" or
  // "@paykermit", every offered file, its filing, the import of each 835.
  // Returns true when the session asks the program to end; the command
  // still starts the remittance program first. Empty while the program has
  // no transmission session: Yes then downloads nothing.
  std::function<bool()> download_session;
  // The main window, hidden while the remittance program runs. Either may
  // be empty (no window).
  std::function<void()> hide_main_window;
  std::function<void()> show_main_window;
};

struct RemittanceOutcome {
  bool downloaded = false;             // the download session ran
  std::vector<std::string> command;    // the program run; empty when none
  bool started = false;                // the program could be started
  bool end_program = false;            // the session asked the program to end
};

// The command. Does nothing when neither program is present (the button is
// disabled then).
RemittanceOutcome ElectronicRemittance(const RemittanceEnvironment& env,
                                       const RemittanceHooks& hooks);

}  // namespace emc::remittance
