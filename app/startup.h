// The start-up of the program and the state of its main window.
//
// MainWindowState is everything the main window knows, without the window:
// the Qt window TformX12main shows it, and `emctool startup` runs it
// headless. Constructing it is the start-up, in this order:
//
//   1. the dual-taxonomy table is made when the practice folder lacks it;
//   2. the receiver constants and the caption;
//   3. the help file beside the program;
//   4. the practice data module (sign-on, every data set);
//   5. the registry's "Current Practice", reduced to a folder;
//   6. the ANSI version label;
//   7. the claims file name and the receiver key;
//   8. the report mode cleared;
//   9. "Electronic R&emittance" disabled when neither remittance program
//      ("RUVA12.EXE", "QZERN.EXE") lies in the program folder;
//  10. the receiver record found by the first argument;
//  11. "Receive &Reports" disabled for a receiver whose "Dialing Suffix" is
//      exactly "AVAILITY";
//  12. the root of the receiver's folders;
//  13. the folders EMC, ERA, ERN and EOB made.
//
// A failure of step 10 or 12 shows its message and throws EndProgram; so
// does the data-version check that the window runs when it is activated.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "base/build_constants.h"
#include "base/host.h"
#include "app/receiver_folders.h"

namespace emc::db {
class TdmOrvaneCurrent;
}

namespace emc::app {

// The build's constants.
inline constexpr char kApplicationTitle[] = "EMCDX12";
using base::kBuildDate;
using base::kProgramVersion;
using base::kReceiverCode;
using base::kReceiverName;
inline constexpr char kAnsiVersionText[] = "ANSI ASC X12N 837 (004010X098A1)";
inline constexpr char kGroupBoxCaption[] = " Send electronic claims to: ";
// The help context of the main window in the help file.
inline constexpr int kMainWindowHelpContext = 2;

// The main window's commands, in the order of its buttons.
enum class MainCommand {
  kSendPrimaryClaims,
  kReceiveReports,
  kSendSecondaryClaims,
  kElectronicRemittance,
  kRebillClaims,
  kViewReports,
  kHelp,
  kClose,
};

struct MainCommandButton {
  MainCommand command;
  const char* caption;  // with its "&" mnemonic
  const char* name;     // the button's name in the window
};

inline constexpr std::array<MainCommandButton, 8> kMainCommandButtons = {{
    {MainCommand::kSendPrimaryClaims, "Se&nd Primary Claims", "btnSendNow"},
    {MainCommand::kReceiveReports, "Receive &Reports", "ReceiveRep"},
    {MainCommand::kSendSecondaryClaims, "&Send Secondary Claims", "btnSecondary"},
    {MainCommand::kElectronicRemittance, "Electronic R&emittance", "btnERN"},
    {MainCommand::kRebillClaims, "Re&bill Claims", "RebillClaims"},
    {MainCommand::kViewReports, "&View Reports", "ViewReports"},
    {MainCommand::kHelp, "&Help", "btnHelp"},
    {MainCommand::kClose, "&Close", "btnClose"},
}};

// "ANSI X12 - Version 14.2.9.1 4/8/2009".
std::string MainWindowCaption();

// The HTML help shipped with the program: "help/index.html" beside the
// executable, or in "../share/emcdx12/help/" of an installed program.
std::string HelpFilePath(std::string_view program_folder);

// The four-line message of a database whose data version is not the one
// this program reads.
std::string DataVersionMessage(std::int64_t database_version);

class MainWindowState {
 public:
  // Runs the start-up. Throws EndProgram after its message when the
  // receiver or a folder for files cannot be found; failures of the
  // database session propagate.
  MainWindowState(base::Host& host, CommandLine command_line);
  ~MainWindowState();
  MainWindowState(const MainWindowState&) = delete;
  MainWindowState& operator=(const MainWindowState&) = delete;

  // The check of every activation of the window: the options record's
  // "Data Version Number" must be the program's. Shows the message and
  // throws EndProgram when it is not.
  void CheckDataVersion();

  bool IsEnabled(MainCommand command) const;

  base::Host& host() { return host_; }
  const CommandLine& command_line() const { return command_line_; }
  db::TdmOrvaneCurrent& practice() { return *practice_; }

  const std::string& caption() const { return caption_; }
  const std::string& receiver_label() const { return receiver_label_; }
  const std::string& ansi_version_label() const { return ansi_version_label_; }
  const std::string& help_file() const { return help_file_; }
  int help_context() const { return kMainWindowHelpContext; }

  const std::string& claims_file_name() const { return claims_file_name_; }
  const std::string& receiver_key() const { return receiver_key_; }
  // The registry's "Current Practice" as a folder ("" when not set).
  const std::string& current_practice() const { return current_practice_; }
  const std::string& file_root() const { return file_root_; }
  const ReceiverFolders& folders() const { return folders_; }
  // The remittance programs found in the program folder ("RUVA12.EXE" for
  // ANSI, "QZERN.EXE" for NSF, in any letter case); "" when absent.
  const std::string& era_program() const { return era_program_; }
  const std::string& ern_program() const { return ern_program_; }
  bool era_program_present() const { return !era_program_.empty(); }
  bool ern_program_present() const { return !ern_program_.empty(); }

  // Set by "Receive &Reports" before the session it starts.
  bool report_mode() const { return report_mode_; }
  void set_report_mode(bool on) { report_mode_ = on; }

  // The open-file dialog in `folder` with the filter "All files (*.*)|*.*",
  // its caption saying what the file is chosen for. Returns the chosen file
  // when it exists; a chosen file that does not exist shows "File Does Not
  // Exist"; both that and a cancel give "".
  std::string PickExistingFile(std::string_view caption, std::string_view folder);

  // Starts the program (argument list, no shell) in a new process group
  // and waits until it ends. Nothing is shown when it cannot be started.
  void RunAndWait(const std::vector<std::string>& command);

 private:
  void FindReceiver();
  void MakeReceiverFolders();

  base::Host& host_;
  const CommandLine command_line_;
  std::unique_ptr<db::TdmOrvaneCurrent> practice_;

  std::string caption_;
  std::string receiver_label_;
  std::string ansi_version_label_;
  std::string help_file_;
  std::string claims_file_name_;
  std::string receiver_key_;
  std::string current_practice_;
  std::string file_root_;
  ReceiverFolders folders_;
  std::string era_program_;
  std::string ern_program_;
  bool receive_reports_enabled_ = true;
  bool report_mode_ = false;
};

}  // namespace emc::app
