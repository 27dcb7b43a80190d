#include "practice_db/tdm_main.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "base/ascii_text.h"
#include "base/host.h"
#include "practice_db/pc1_cipher.h"
#include "practice_db/random_password.h"
#include "practice_db/write_transaction.h"

namespace emc::db {

namespace {

// Dictionary users and groups of the sign-on.
constexpr char kStartupUser[] = "Startup";
constexpr char kSecureUser[] = "Secure";
constexpr char kAdministrator[] = "ADSSYS";
constexpr char kProgramGroup[] = "ZQCHealth";
constexpr char kPracticeUsersGroup[] = "Users";

bool ContainsLowerCase(std::string_view text, std::string_view lower_needle) {
  std::string lower(text);
  for (char& c : lower) c = base::LowerAscii(c);
  return lower.find(lower_needle) != std::string::npos;
}

// The dictionary that the security connection opens: the dictionary file in
// the folder of the program connection's path.
std::string SecurityDictionaryPath(std::string_view connection_path) {
  std::string folder = ContainsLowerCase(connection_path, kDictionaryFileName)
                           ? FolderOfPath(connection_path)
                           : std::string(connection_path);
  return WithTrailingSeparator(folder) + std::string(kDictionaryFileName);
}

// A dictionary user that a start makes when the password table does not
// know it yet.
struct NewDictionaryUser {
  std::string user;
  std::string_view group;
  std::string password;
};

}  // namespace

struct TdmMain::Impl {
  Impl(base::Host& h, SecuritySettings s) : host(h), settings(std::move(s)) {
    auto now = [this] { return host.clock.Now(); };
    AdsConnection.SetClock(now);
    AdsConnectionSecur.SetClock(now);
    AdsDictionary.connection().SetClock(now);
  }

  std::string Encipher(std::string_view text) {
    return OrUnchanged(EncipherText(text, settings.security_key), text);
  }
  std::string Decipher(std::string_view text) {
    return OrUnchanged(DecipherText(text, settings.security_key), text);
  }
  // A key the cipher refuses leaves the text as it is, once the person has
  // been told (a plain notice, as the message has no kind of its own). The
  // constructor refuses such keys already; this keeps the cipher's own rule
  // should that check ever loosen.
  std::string OrUnchanged(std::optional<std::string> result, std::string_view text) {
    if (result) return *std::move(result);
    host.ui.Information(kKeyTooLongMessage);
    return std::string(text);
  }

  int ServerTypesOfProgramConnection() const {
    return AdsConnection.server_types() != kServerNone ? AdsConnection.server_types()
                                                       : server_choice;
  }

  void OpenSecurityConnection();
  std::string AdministratorPassword();
  void OpenAdministratorConnection();
  void OpenPasswordTable(Table& passwords);
  bool FindPasswordRecord(Table& passwords, std::string_view user);
  bool CreateOrResetDictionaryUser(std::string_view user, std::string_view password,
                                   std::string_view group);
  void PostPasswordRecord(Table& passwords, std::string_view user, std::string_view password,
                          bool user_created);
  void SetUpDictionary();
  void RecordDictionaryUsers(const std::vector<NewDictionaryUser>& users);
  void CheckSecurityTable();
  void SyncDictionaryUsers();
  void SignOn();

  base::Host& host;
  const SecuritySettings settings;
  int server_choice = kServerLocal;

  Connection AdsConnection;
  Connection AdsConnectionSecur;
  Dictionary AdsDictionary;
  Table tblPassword{AdsConnectionSecur};
};

// The security connection reads the password table as the dictionary user
// "Secure", whose password is part of every dictionary's set-up.
void TdmMain::Impl::OpenSecurityConnection() {
  AdsConnectionSecur.Disconnect();
  AdsConnectionSecur.SetServerTypes(ServerTypesOfProgramConnection());
  AdsConnectionSecur.SetUserName(kSecureUser);
  AdsConnectionSecur.SetPassword(settings.secure_user_password);
  AdsConnectionSecur.SetPath(SecurityDictionaryPath(AdsConnection.path()));
  AdsConnectionSecur.Connect();
  tblPassword.Close();
  OpenPasswordTable(tblPassword);
}

void TdmMain::Impl::OpenPasswordTable(Table& passwords) {
  passwords.SetTableName(kPasswordTable);
  passwords.Open();
  passwords.SetIndexName("PRIMARY");
}

// The administrator's password is the one the password table keeps for
// "ADSSYS"; a dictionary without that record has never been taken over and
// still has the default password of a new dictionary.
std::string TdmMain::Impl::AdministratorPassword() {
  if (!tblPassword.active()) OpenPasswordTable(tblPassword);
  if (!FindPasswordRecord(tblPassword, kAdministrator)) return settings.default_admin_password;
  return Decipher(tblPassword.FieldByName("Password").AsString());
}

// Another start may take the dictionary over between the look at the
// password and the log-on. The log-on then fails, and the look, made again,
// finds the password that start recorded.
void TdmMain::Impl::OpenAdministratorConnection() {
  AdsDictionary.Disconnect();
  AdsDictionary.SetServerTypes(ServerTypesOfProgramConnection());
  AdsDictionary.SetUserName(kAdministrator);
  AdsDictionary.SetPath(AdsConnectionSecur.path());
  const std::string looked_up = AdministratorPassword();
  AdsDictionary.SetPassword(looked_up);
  try {
    AdsDictionary.Connect();
    return;
  } catch (const EngineError& error) {
    if (error.engine_code() != kErrLoginFailed) throw;
    const std::string recorded_since = AdministratorPassword();
    if (recorded_since == looked_up) throw;
    AdsDictionary.SetPassword(recorded_since);
  }
  AdsDictionary.Connect();
}

bool TdmMain::Impl::FindPasswordRecord(Table& passwords, std::string_view user) {
  return passwords.FindKey({Value{Encipher(user)}});
}

// Returns true when the user was created, false when it existed and only its
// password was set.
bool TdmMain::Impl::CreateOrResetDictionaryUser(std::string_view user, std::string_view password,
                                                std::string_view group) {
  try {
    AdsDictionary.CreateUser(group, user, password, "");
    return true;
  } catch (const EngineError&) {
    AdsDictionary.SetUserPassword(user, password);
    return false;
  }
}

// Writes the user's record of the password table: the record of that name
// when there is one, else a new one. "Date Created" is the moment the record
// was inserted, or the moment the user was created when a record of an
// earlier user of that name is reused.
void TdmMain::Impl::PostPasswordRecord(Table& passwords, std::string_view user,
                                       std::string_view password, bool user_created) {
  const std::string enciphered_user = Encipher(user);
  passwords.First();
  const bool exists = passwords.FindKey({Value{enciphered_user}});
  if (exists) {
    passwords.Edit();
  } else {
    passwords.Append();
  }
  const base::DateTime now = host.clock.Now();
  passwords.FieldByName("User name").SetString(enciphered_user);
  passwords.FieldByName("Password").SetString(Encipher(password));
  if (!exists || user_created) passwords.FieldByName("Date Created").SetDateTime(now);
  passwords.FieldByName("Date Modified").SetDateTime(now);
  passwords.Post();
}

// The first start against a dictionary takes it over: a new administrator
// password that only the password table knows, and the user "Startup" that
// every later start signs on as.
//
// Two first starts at once (two workstations, or two programs on one) must
// not both do it: each would give a user a password of its own, and the
// password table would keep only one of them, locking every later start
// out. So the take-over is one transaction of the administrator's
// connection, holding the dictionary's write lock from its first look at
// the password table on: the second start waits for the first, then finds
// "Startup" recorded and changes nothing.
void TdmMain::Impl::SetUpDictionary() {
  OpenAdministratorConnection();
  Connection& administrator = AdsDictionary.connection();
  WriteTransaction take_over(administrator);
  Table passwords(administrator);
  OpenPasswordTable(passwords);
  if (!FindPasswordRecord(passwords, kStartupUser)) {
    if (!FindPasswordRecord(passwords, kAdministrator)) {
      const std::string admin_password = RandomPassword();
      AdsDictionary.SetUserPassword(kAdministrator, admin_password);
      PostPasswordRecord(passwords, kAdministrator, admin_password, /*user_created=*/true);
    }
    const std::string startup_password = RandomPassword();
    const bool created =
        CreateOrResetDictionaryUser(kStartupUser, startup_password, kProgramGroup);
    PostPasswordRecord(passwords, kStartupUser, startup_password, created);
  }
  passwords.Close();
  take_over.Commit();
  AdsDictionary.Disconnect();
}

// Makes each of `users` that the password table does not know a dictionary
// user and records it. For the reason the take-over gives, the look and the
// changes are one transaction of the administrator's connection. A user
// that the dictionary refuses is recorded anyway, as it always was.
void TdmMain::Impl::RecordDictionaryUsers(const std::vector<NewDictionaryUser>& users) {
  Connection& administrator = AdsDictionary.connection();
  WriteTransaction record(administrator);
  Table passwords(administrator);
  OpenPasswordTable(passwords);
  for (const NewDictionaryUser& u : users) {
    if (FindPasswordRecord(passwords, u.user)) continue;
    bool created = false;
    try {
      created = CreateOrResetDictionaryUser(u.user, u.password, u.group);
    } catch (const EngineError&) {
      // Refused: recorded all the same.
    }
    PostPasswordRecord(passwords, u.user, u.password, created);
  }
  passwords.Close();
  record.Commit();
}

// A security table that is missing or damaged stops the program; the
// practice program's utilities repair it.
void TdmMain::Impl::CheckSecurityTable() {
  Query query(AdsConnection);
  query.SetSql("SELECT * FROM QZSEC");
  try {
    query.Open();
    query.Close();
  } catch (const EngineError& error) {
    const std::string_view text = error.what();
    if (text.find("7041") != std::string_view::npos || text.find("7074") != std::string_view::npos) {
      host.ui.Error("Error in security table. Please run Orvane Utilities");
      throw base::EndProgram();
    }
  }
}

// Every practice user signs on to the practice program as three dictionary
// users: its own code (group "Users", the practice password) and two users
// of the program group with one random password. A user that the password
// table knows already is left alone, even when its practice password has
// changed since.
void TdmMain::Impl::SyncDictionaryUsers() {
  if (!FindPasswordRecord(tblPassword, kStartupUser)) return;
  AdsConnection.SetUserName(kStartupUser);
  AdsConnection.SetPassword(Decipher(tblPassword.FieldByName("Password").AsString()));
  AdsConnection.SetPath(AdsConnectionSecur.path());
  AdsConnection.Connect();
  OpenAdministratorConnection();
  CheckSecurityTable();

  Table practice_users(AdsConnection);
  practice_users.SetTableName(kSecurityTable);
  practice_users.Open();
  for (practice_users.First(); !practice_users.Eof(); practice_users.Next()) {
    const std::string code = practice_users.FieldByName("Code").AsString();
    // A blank record names no user; its "qzqz" and "arc" users would be
    // users of no one.
    if (code.empty()) continue;
    const std::string program_password = RandomPassword();
    const std::vector<NewDictionaryUser> users{
        {code, kPracticeUsersGroup, practice_users.FieldByName("Password").AsString()},
        {code + "qzqz", kProgramGroup, program_password},
        {code + "arc", kProgramGroup, program_password},
    };
    // Most starts find every user recorded and need no write lock.
    const bool all_known = std::all_of(users.begin(), users.end(), [&](const NewDictionaryUser& u) {
      return FindPasswordRecord(tblPassword, u.user);
    });
    if (!all_known) RecordDictionaryUsers(users);
  }
  practice_users.Close();
  tblPassword.Close();
  AdsDictionary.Disconnect();
}

void TdmMain::Impl::SignOn() {
  OpenSecurityConnection();
  if (!FindPasswordRecord(tblPassword, kStartupUser)) SetUpDictionary();
  SyncDictionaryUsers();
  tblPassword.Close();
  AdsConnectionSecur.Disconnect();
}

TdmMain::TdmMain(base::Host& host, SecuritySettings settings) {
  if (settings.security_key.empty() || settings.security_key.size() > kMaxCipherKeyLength)
    throw std::invalid_argument("the security key must have 1 to 16 characters");
  impl_ = std::make_unique<Impl>(host, std::move(settings));
  const bool f7 = host.keyboard.IsKeyDown(base::Key::kF7);
  const bool f8 = host.keyboard.IsKeyDown(base::Key::kF8);
  if (f7 || f8) host.registry.WriteString(kProductRegistryKey, kCurrentPracticeValue, "");
  if (f7) host.registry.WriteString(kProductRegistryKey, kRootDataPathValue, "");
}

TdmMain::~TdmMain() = default;

Connection& TdmMain::AdsConnection() { return impl_->AdsConnection; }

void TdmMain::SetServerType(int server_type) {
  impl_->server_choice = server_type;
  SetDefaultServerType(server_type);
}

void TdmMain::SetConnectPath(std::string_view practice_folder_argument) {
  impl_->AdsConnection.Disconnect();
  impl_->AdsConnection.SetPath(DictionaryPathFor(practice_folder_argument));
}

void TdmMain::SignOn() { impl_->SignOn(); }

}  // namespace emc::db
