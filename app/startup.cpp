#include "app/startup.h"

#include <filesystem>
#include <system_error>

#include "app/dual_taxonomy.h"
#include "base/file_lookup.h"
#include "base/file_modes.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "practice_db/security_settings.h"
#include "practice_db/tdm_main.h"
#include "remittance/electronic_remittance.h"

namespace emc::app {

namespace {

// The "Dialing Suffix" of receivers reached through that clearing house,
// which sends no reports to download.
constexpr char kAvailitySuffix[] = "AVAILITY";

// The path of a program in `folder`, found in any letter case; "" when
// there is none.
std::string ProgramBeside(const std::string& folder, std::string_view name) {
  const std::optional<std::filesystem::path> found = base::FindFileAnyCase(folder, name);
  return found ? found->string() : std::string();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string MainWindowCaption() {
  return std::string("ANSI X12 - Version") + " " + kProgramVersion + " " + kBuildDate;
}

std::string HelpFilePath(std::string_view program_folder) {
  const std::string beside = std::string(program_folder) + "/help/index.html";
  const std::string installed = std::string(program_folder) + "/../share/emcdx12/help/index.html";
  if (!FileExists(beside) && FileExists(installed)) return installed;
  return beside;
}

std::string DataVersionMessage(std::int64_t database_version) {
  return std::string("EDI Module ") + kApplicationTitle +
         " data version does not match the database data version.\r\n" +
         "EDI Module = " + std::to_string(db::kPracticeDataVersion) + "\r\n" +
         "Database = " + std::to_string(database_version) + "\r\n" +
         "Please contact Orvane for the correct EDI Module version.";
}

MainWindowState::MainWindowState(base::Host& host, CommandLine command_line)
    : host_(host), command_line_(std::move(command_line)) {
  CreateDualTaxonomyTableIfMissing(command_line_.PracticeFolder(), host_.ui);

  receiver_label_ = kReceiverName;
  caption_ = MainWindowCaption();
  help_file_ = HelpFilePath(host_.program_folder);

  practice_ = std::make_unique<db::TdmOrvaneCurrent>(
      host_, db::LoadSecuritySettings(host_.registry), command_line_.PracticeFolder(),
      command_line_.RemoteServer() ? db::kServerRemote : db::kServerLocal,
      db::PracticeDataValues{kReceiverName, kReceiverCode, kProgramVersion});

  current_practice_ = CurrentPracticeFolder(
      host_.registry.ReadString(db::kProductRegistryKey, db::kCurrentPracticeValue));
  ansi_version_label_ = kAnsiVersionText;
  claims_file_name_ = std::string(kReceiverCode) + ".xmt";
  receiver_key_ = command_line_.ReceiverKey();
  report_mode_ = false;

  era_program_ = ProgramBeside(host_.program_folder, remittance::kAnsiRemittanceProgram);
  ern_program_ = ProgramBeside(host_.program_folder, remittance::kNsfRemittanceProgram);

  FindReceiver();
  receive_reports_enabled_ =
      practice_->tblEMCReceiverX12.FieldByName("Dialing Suffix").AsString() != kAvailitySuffix;
  MakeReceiverFolders();
}

MainWindowState::~MainWindowState() = default;

void MainWindowState::FindReceiver() {
  if (receiver_key_.empty() || !practice_->tblEMCReceiverX12.FindKey({db::Value{receiver_key_}})) {
    host_.ui.Error("Could not find receiver information, creation halted.");
    throw base::EndProgram();
  }
}

void MainWindowState::MakeReceiverFolders() {
  file_root_ = ChooseFileRoot(practice_->tblEMCReceiverX12.FieldByName("FilePath").AsString(),
                              command_line_.PracticeFolder(), current_practice_);
  if (file_root_.empty()) {
    host_.ui.Error("Could not find a path to store and retrieve files, creation halted.");
    throw base::EndProgram();
  }
  folders_ = ReceiverFoldersUnder(file_root_, kReceiverCode);
  // A folder that cannot be made shows up when the first file is written
  // into it, with the name of that file.
  for (const std::string* folder : {&folders_.emc, &folders_.era, &folders_.ern, &folders_.eob}) {
    base::MakeFoldersWithin(*folder);
  }
}

void MainWindowState::CheckDataVersion() {
  db::Table& options = practice_->tblOptions;
  options.First();
  const std::int64_t version =
      options.IsEmpty() ? 0 : options.FieldByName("Data Version Number").AsInteger();
  if (version == db::kPracticeDataVersion) return;
  host_.ui.Error(DataVersionMessage(version));
  throw base::EndProgram();
}

bool MainWindowState::IsEnabled(MainCommand command) const {
  switch (command) {
    case MainCommand::kReceiveReports: return receive_reports_enabled_;
    case MainCommand::kElectronicRemittance: return era_program_present() || ern_program_present();
    default: return true;
  }
}

std::string MainWindowState::PickExistingFile(std::string_view caption, std::string_view folder) {
  const std::string chosen = host_.ui.ChooseFile(caption, folder, "All files (*.*)|*.*");
  if (chosen.empty()) return "";
  if (!FileExists(chosen)) {
    host_.ui.Error("File Does Not Exist");
    return "";
  }
  return chosen;
}

void MainWindowState::RunAndWait(const std::vector<std::string>& command) {
  host_.programs.RunAndWait(command);
}

}  // namespace emc::app
