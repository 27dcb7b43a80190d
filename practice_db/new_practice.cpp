/*
 * Lays out a practice folder. It makes the folder and its dictionary under the default
 * administrator password, then adds the user "Secure" through a separate dictionary session that
 * is closed again. Only then does it connect as administrator, create the catalogue's tables and
 * append the options record, which needs "qzopt" to exist first.
 */
#include "practice_db/new_practice.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/file_modes.h"
#include "practice_db/catalogue.h"

namespace emc::db {
namespace {

constexpr char kAdministrator[] = "ADSSYS";
// The password table is read by a user of its own, so that the program's
// working user "Startup" never needs to read it.
constexpr char kSecureUser[] = "Secure";
constexpr char kSecureUserGroup[] = "ZQCHealth";

// Appends the one options record with the data version this program expects (kPracticeDataVersion,
// 25), and the other flags at their new-practice values.
void AddOptionsRecord(Connection& connection) {
  Table options(connection);
  options.SetTableName("qzopt");
  options.Open();
  options.Append();
  options.FieldByName("Create Billing Notes").SetBoolean(false);
  options.FieldByName("Data Version Number").SetInteger(kPracticeDataVersion);
  options.FieldByName("Mark_Zero_Payment").SetBoolean(false);
  options.FieldByName("Remind to Backup on Close").SetBoolean(true);
  options.FieldByName("Separate_Files").SetBoolean(false);
  options.FieldByName("Auto_Calc_Blank_Pin_Qualifiers").SetBoolean(false);
  options.Post();
}

}  // namespace

std::unique_ptr<Connection> CreatePractice(const std::string& folder,
                                           const SecuritySettings& security) {
  if (!base::MakeFoldersWithin(folder)) {
    // The errno left by the failed folder creation becomes the exception's error code.
    throw std::system_error(errno, std::generic_category(), "Cannot create the folder " + folder);
  }
  const std::string dictionary = (std::filesystem::path(folder) / "qzddf.add").string();
  Connection::CreateDictionary(dictionary, security.default_admin_password);
  // The dictionary holds the password table.
  base::LimitFileToItsFolder(dictionary);

  Dictionary users;
  users.SetPath(dictionary);
  users.SetUserName(kAdministrator);
  users.SetPassword(security.default_admin_password);
  users.Connect();
  users.CreateUser(kSecureUserGroup, kSecureUser, security.secure_user_password,
                   "Reads the password table");
  users.Disconnect();

  // The returned connection stays connected as "ADSSYS" after the tables and options record are
  // written; the caller owns it.
  auto connection = std::make_unique<Connection>();
  connection->SetPath(dictionary);
  connection->SetUserName(kAdministrator);
  connection->SetPassword(security.default_admin_password);
  connection->Connect();
  CreatePracticeTables(*connection);
  AddOptionsRecord(*connection);
  return connection;
}

}  // namespace emc::db
