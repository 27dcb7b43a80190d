#include "practice_db/tdm_main.h"

#include <stdexcept>

#include "base/ascii_text.h"
#include "base/host.h"
#include "practice_db/pc1_cipher.h"
#include "practice_db/random_password.h"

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

}  // namespace

struct TdmMain::Impl {
  Impl(base::Host& h, SecuritySettings s) : host(h), settings(std::move(s)) {
    auto now = [this] { return host.clock.Now(); };
    AdsConnection.SetClock(now);
    AdsConnectionSecur.SetClock(now);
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
  void OpenAdministratorConnection();
  bool FindPasswordRecord(std::string_view user);
  bool CreateOrResetDictionaryUser(std::string_view user, std::string_view password,
                                   std::string_view group);
  void PostPasswordRecord(std::string_view user, std::string_view password, bool user_created);
  void EnsureDictionaryUser(std::string_view user, std::string_view password,
                            std::string_view group);
  void SetUpDictionary();
  void CheckSecurityTable();
  void SyncDictionaryUsers();
  void SignOn();

  base::Host& host;
  const SecuritySettings settings;
  int server_choice = kServerLocal;
  bool dictionary_is_new = false;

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
  tblPassword.SetTableName(kPasswordTable);
  tblPassword.Open();
  tblPassword.SetIndexName("PRIMARY");
}

// The administrator's password is the one the password table keeps for
// "ADSSYS"; a dictionary without that record has never been taken over and
// still has the default password of a new dictionary.
void TdmMain::Impl::OpenAdministratorConnection() {
  AdsDictionary.Disconnect();
  AdsDictionary.SetServerTypes(ServerTypesOfProgramConnection());
  AdsDictionary.SetUserName(kAdministrator);
  if (!tblPassword.active()) {
    tblPassword.Open();
    tblPassword.SetIndexName("PRIMARY");
  }
  dictionary_is_new = !FindPasswordRecord(kAdministrator);
  AdsDictionary.SetPassword(dictionary_is_new
                                ? settings.default_admin_password
                                : Decipher(tblPassword.FieldByName("Password").AsString()));
  AdsDictionary.SetPath(AdsConnectionSecur.path());
  AdsDictionary.Connect();
}

bool TdmMain::Impl::FindPasswordRecord(std::string_view user) {
  return tblPassword.FindKey({Value{Encipher(user)}});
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
void TdmMain::Impl::PostPasswordRecord(std::string_view user, std::string_view password,
                                       bool user_created) {
  const std::string enciphered_user = Encipher(user);
  tblPassword.First();
  const bool exists = tblPassword.FindKey({Value{enciphered_user}});
  if (exists) {
    tblPassword.Edit();
  } else {
    tblPassword.Append();
  }
  const base::DateTime now = host.clock.Now();
  tblPassword.FieldByName("User name").SetString(enciphered_user);
  tblPassword.FieldByName("Password").SetString(Encipher(password));
  if (!exists || user_created) tblPassword.FieldByName("Date Created").SetDateTime(now);
  tblPassword.FieldByName("Date Modified").SetDateTime(now);
  tblPassword.Post();
}

void TdmMain::Impl::EnsureDictionaryUser(std::string_view user, std::string_view password,
                                         std::string_view group) {
  if (!AdsDictionary.connected()) OpenAdministratorConnection();
  const bool created = CreateOrResetDictionaryUser(user, password, group);
  PostPasswordRecord(user, password, created);
}

// The first run against a dictionary takes it over: a new administrator
// password that only the password table knows, and the user "Startup" that
// every later run signs on as.
void TdmMain::Impl::SetUpDictionary() {
  OpenAdministratorConnection();
  if (dictionary_is_new) {
    const std::string admin_password = RandomPassword();
    AdsDictionary.SetUserPassword(kAdministrator, admin_password);
    PostPasswordRecord(kAdministrator, admin_password, /*user_created=*/true);
  }
  const std::string startup_password = RandomPassword();
  EnsureDictionaryUser(kStartupUser, startup_password, kProgramGroup);
  AdsConnection.Disconnect();
  AdsConnection.SetUserName(kStartupUser);
  AdsConnection.SetPassword(startup_password);
  AdsDictionary.Disconnect();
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
  if (!FindPasswordRecord(kStartupUser)) return;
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
    const std::string practice_password = practice_users.FieldByName("Password").AsString();
    const std::string program_password = RandomPassword();
    const struct {
      std::string user;
      std::string_view group;
      const std::string& password;
    } users[] = {
        {code, kPracticeUsersGroup, practice_password},
        {code + "qzqz", kProgramGroup, program_password},
        {code + "arc", kProgramGroup, program_password},
    };
    for (const auto& u : users) {
      if (FindPasswordRecord(u.user)) continue;
      bool created = false;
      try {
        created = CreateOrResetDictionaryUser(u.user, u.password, u.group);
      } catch (const EngineError&) {
        // The dictionary refused; the record is written anyway, as it always was.
      }
      PostPasswordRecord(u.user, u.password, created);
    }
  }
  practice_users.Close();
  tblPassword.Close();
  AdsDictionary.Disconnect();
}

void TdmMain::Impl::SignOn() {
  OpenSecurityConnection();
  if (FindPasswordRecord(kStartupUser)) {
    AdsConnection.SetUserName(kStartupUser);
    AdsConnection.SetPassword(Decipher(tblPassword.FieldByName("Password").AsString()));
    AdsConnection.Disconnect();
  } else {
    SetUpDictionary();
  }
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
