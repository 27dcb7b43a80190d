#include "tests/support/startup_practice.h"

#include <filesystem>
#include <fstream>

#include "practice_db/new_practice.h"
#include "practice_db/security_settings.h"

namespace emc::testing {

namespace {

void SetFields(db::Table& table, const Fields& fields) {
  for (const auto& [name, value] : fields) table.FieldByName(name).SetValue(value);
}

}  // namespace

StartupPractice::StartupPractice()
    : practice_folder(env.folder().Sub("practice")),
      admin_(db::CreatePractice(practice_folder, db::SecuritySettings{})) {
  AddReceiver("RIR1", {{"Name", db::Value{std::string("Indiana AdminaStar")}}});
}

StartupPractice::~StartupPractice() = default;

void StartupPractice::AddReceiver(const std::string& code, const Fields& extra) {
  db::Table receivers(*admin_);
  receivers.SetTableName("qzecr.adt");
  receivers.Open();
  receivers.Append();
  receivers.FieldByName("Code").SetString(code);
  SetFields(receivers, extra);
  receivers.Post();
}

void StartupPractice::UpdateReceiver(const std::string& code, const Fields& fields) {
  db::Table receivers(*admin_);
  receivers.SetTableName("qzecr.adt");
  receivers.Open();
  receivers.SetIndexName("PRIMARY");
  if (!receivers.FindKey({db::Value{code}})) throw std::runtime_error("no receiver " + code);
  receivers.Edit();
  SetFields(receivers, fields);
  receivers.Post();
}

void StartupPractice::SetDataVersion(int version) {
  db::Table options(*admin_);
  options.SetTableName("qzopt.adt");
  options.Open();
  options.First();
  options.Edit();
  options.FieldByName("Data Version Number").SetInteger(version);
  options.Post();
}

void StartupPractice::PutProgram(const std::string& file_name) {
  std::ofstream(std::filesystem::path(env.program_folder()) / file_name) << "";
}

std::unique_ptr<app::MainWindowState> StartupPractice::Start() {
  return Start({"RIR1", practice_folder});
}

std::unique_ptr<app::MainWindowState> StartupPractice::Start(std::vector<std::string> arguments) {
  admin_.reset();
  return std::make_unique<app::MainWindowState>(env.host(), app::CommandLine(std::move(arguments)));
}

}  // namespace emc::testing
