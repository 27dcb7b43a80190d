/*
 * Runs the program's sign-on against a practice created in a scratch host, and checks the password
 * table that sign-on keeps in the dictionary. Each Start builds a TdmMain, signs on and connects
 * as the Startup user. Between starts, the tests read the enciphered password table as the Secure
 * user, delete records, add practice users, or move the clock forward a day so that any rewritten
 * record shows a new time. Other tests cover the forms of the connect path, a dictionary without
 * the security table, keys held at startup clearing registry values, and loading the security
 * settings.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/host.h"
#include "practice_db/catalogue.h"
#include "engine/engine.h"
#include "practice_db/new_practice.h"
#include "practice_db/pc1_cipher.h"
#include "practice_db/security_settings.h"
#include "practice_db/tdm_main.h"
#include "tests/support/startup_host.h"

namespace emc::db {
namespace {

// One record of the password table, deciphered.
struct PasswordRecord {
  // Holds the deciphered password and both time stamps, so that starts can be compared.
  std::string password;
  base::DateTime created;
  base::DateTime modified;
};

class SignOnTest : public ::testing::Test {
 protected:
  // env_ and settings_ are declared before practice_folder_, so both exist when this initializer
  // and the body use them.
  SignOnTest() : practice_folder_(env_.folder().Sub("practice")) {
    CreatePractice(practice_folder_, settings_);  // its administrator connection closes here
  }

  // One start of the program's session: sign on and connect.
  void Start() {
    // A fresh TdmMain each time, so a later start sees only what earlier ones left in the practice
    // and the host.
    TdmMain dm(env_.host(), settings_);
    dm.SetServerType(kServerLocal);
    dm.SetConnectPath(practice_folder_);
    dm.SignOn();
    dm.AdsConnection().Connect();
    // After sign-on, the session connects as Startup, not as the administrator.
    EXPECT_EQ(dm.AdsConnection().user_name(), "Startup");
  }

  // The password table as the user "Secure" reads it, by deciphered name.
  std::map<std::string, PasswordRecord> PasswordTable() {
    Connection secure;
    secure.SetPath(practice_folder_ + "/qzddf.add");
    secure.SetUserName("Secure");
    secure.SetPassword(settings_.secure_user_password);
    secure.Connect();
    Table table(secure);
    table.SetTableName("qzpwd.adt");
    table.Open();
    std::map<std::string, PasswordRecord> records;
    for (table.First(); !table.Eof(); table.Next()) {
      const std::string name = table.FieldByName("User name").AsString();
      const std::string password = table.FieldByName("Password").AsString();
      // Stored names and passwords must hold only the letters a to p. Each one is checked in
      // enciphered form, before it is deciphered.
      EXPECT_EQ(name.find_first_not_of("abcdefghijklmnop"), std::string::npos) << name;
      EXPECT_EQ(password.find_first_not_of("abcdefghijklmnop"), std::string::npos) << password;
      // Keyed by the deciphered name, so tests can look up "Startup" or "JDOE" directly.
      records[Decipher(name)] = PasswordRecord{Decipher(password),
                                               table.FieldByName("Date Created").AsDateTime(),
                                               table.FieldByName("Date Modified").AsDateTime()};
    }
    return records;
  }

  void DeletePasswordRecord(const std::string& user) {
    Connection secure;
    secure.SetPath(practice_folder_ + "/qzddf.add");
    secure.SetUserName("Secure");
    secure.SetPassword(settings_.secure_user_password);
    secure.Connect();
    Table table(secure);
    table.SetTableName("qzpwd.adt");
    table.Open();
    table.SetIndexName("PRIMARY");
    // The primary key holds the enciphered name. The assertion stops the test if the record is
    // missing.
    ASSERT_TRUE(table.FindKey({Value{Encipher(user)}}));
    table.Delete();
  }

  // Adds or changes a practice user of "qzsec.adt", as the practice program
  // does, through the program's own dictionary user.
  void SetPracticeUser(const std::string& code, const std::string& password) {
    // Signs in as Startup with the password read from the table, so a Start must come before this
    // call.
    auto startup = ConnectAs("Startup", PasswordTable()["Startup"].password);
    Table users(*startup);
    users.SetTableName("qzsec.adt");
    users.Open();
    users.SetIndexName("PRIMARY");
    // Edits an existing code, or appends a new record with that code, then sets the password in
    // either case.
    if (users.FindKey({Value{code}})) {
      users.Edit();
    } else {
      users.Append();
      users.FieldByName("Code").SetString(code);
    }
    users.FieldByName("Password").SetString(password);
    users.Post();
  }

  std::unique_ptr<Connection> ConnectAs(const std::string& user, const std::string& password) {
    auto connection = std::make_unique<Connection>();
    connection->SetPath(practice_folder_ + "/qzddf.add");
    connection->SetUserName(user);
    connection->SetPassword(password);
    connection->Connect();
    return connection;
  }

  std::string Encipher(const std::string& text) {
    return EncipherText(text, settings_.security_key).value();
  }
  std::string Decipher(const std::string& text) {
    return DecipherText(text, settings_.security_key).value();
  }

  // One day forward, so any record rewritten at the next start gets a later time stamp.
  void AdvanceClock() {
    base::DateTime now = env_.clock.Now();
    env_.clock.Set(now.AddDays(1));
  }

  testing::StartupHost env_;
  SecuritySettings settings_;
  std::string practice_folder_;
};

// The first start leaves two records, for the administrator and Startup, stamped now and with
// passwords of at least 8 characters. The default administrator password stops working. A second
// start a day later keeps both passwords and their modified times, so nothing is rewritten.
TEST_F(SignOnTest, FirstStartTakesTheDictionaryOverAndSecondStartReusesIt) {
  Start();
  auto first = PasswordTable();
  ASSERT_EQ(first.size(), 2u);
  ASSERT_TRUE(first.count("ADSSYS"));
  ASSERT_TRUE(first.count("Startup"));
  for (const auto& [user, record] : first) {
    EXPECT_EQ(record.created, env_.clock.Now()) << user;
    EXPECT_EQ(record.modified, env_.clock.Now()) << user;
    EXPECT_GE(record.password.size(), 8u) << user;
  }
  // The default administrator password no longer opens the dictionary.
  EXPECT_THROW(ConnectAs("ADSSYS", settings_.default_admin_password), EngineError);
  EXPECT_NO_THROW(ConnectAs("ADSSYS", first["ADSSYS"].password));

  AdvanceClock();
  Start();
  auto second = PasswordTable();
  ASSERT_EQ(second.size(), 2u);
  for (const char* user : {"ADSSYS", "Startup"}) {
    EXPECT_EQ(second[user].password, first[user].password) << user;
    EXPECT_EQ(second[user].modified, first[user].modified) << user;
  }
  // No password ever reaches a message.
  EXPECT_TRUE(env_.ui.messages().empty());
}

// Only the Startup record is remade, stamped with the new time. The administrator's password and
// modified time stay as they were.
TEST_F(SignOnTest, MissingStartupRecordGetsANewStartupWithoutRewritingTheAdministrator) {
  Start();
  const auto before = PasswordTable();
  DeletePasswordRecord("Startup");
  AdvanceClock();

  Start();
  auto after = PasswordTable();
  ASSERT_TRUE(after.count("Startup"));
  EXPECT_EQ(after["Startup"].created, env_.clock.Now());
  EXPECT_EQ(after["ADSSYS"].password, before.at("ADSSYS").password);
  EXPECT_EQ(after["ADSSYS"].modified, before.at("ADSSYS").modified);
  EXPECT_NO_THROW(ConnectAs("Startup", after["Startup"].password));
}

// Code "JDOE" adds three users: "JDOE" keeps the practice password, while "JDOEqzqz" and "JDOEarc"
// share one different password, making 5 records. The plain user joins "Users", and the suffixed
// users join the same group as Startup.
TEST_F(SignOnTest, PracticeUserGetsItsThreeDictionaryUsersAtTheNextStart) {
  Start();
  SetPracticeUser("JDOE", "secret1");
  AdvanceClock();

  Start();
  auto records = PasswordTable();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records["JDOE"].password, "secret1");
  EXPECT_EQ(records["JDOEqzqz"].password, records["JDOEarc"].password);
  EXPECT_NE(records["JDOEqzqz"].password, "secret1");
  for (const char* user : {"JDOE", "JDOEqzqz", "JDOEarc"}) {
    EXPECT_EQ(records[user].created, env_.clock.Now()) << user;
    EXPECT_NO_THROW(ConnectAs(user, records[user].password)) << user;
  }
  Dictionary dictionary;
  dictionary.SetPath(practice_folder_ + "/qzddf.add");
  dictionary.SetUserName("ADSSYS");
  dictionary.SetPassword(records["ADSSYS"].password);
  dictionary.Connect();
  EXPECT_EQ(dictionary.UserGroup("JDOE"), "Users");
  EXPECT_EQ(dictionary.UserGroup("JDOEqzqz"), "ZQCHealth");
  EXPECT_EQ(dictionary.UserGroup("JDOEarc"), "ZQCHealth");
  EXPECT_EQ(dictionary.UserGroup("Startup"), "ZQCHealth");
}

TEST_F(SignOnTest, ExistingPracticeUserIsLeftAloneWhenItsPasswordChanges) {
  Start();
  SetPracticeUser("JDOE", "secret1");
  Start();
  const auto before = PasswordTable();
  SetPracticeUser("JDOE", "changed");
  AdvanceClock();

  Start();
  auto after = PasswordTable();
  EXPECT_EQ(after["JDOE"].password, "secret1");
  EXPECT_EQ(after["JDOE"].modified, before.at("JDOE").modified);
  EXPECT_EQ(after["JDOEqzqz"].password, before.at("JDOEqzqz").password);
  EXPECT_NO_THROW(ConnectAs("JDOE", "secret1"));
}

// An empty code makes no users at all, not even the suffix-only name.
TEST_F(SignOnTest, BlankPracticeUserMakesNoUsers) {
  Start();
  SetPracticeUser("", "nobody");
  Start();
  auto records = PasswordTable();
  EXPECT_EQ(records.size(), 2u);
  EXPECT_FALSE(records.count("qzqz"));
}

// A trailing separator, the dictionary file's path and the bare folder all resolve to
// DictionaryPathFor(argument) and connect.
TEST_F(SignOnTest, ConnectPathAcceptsTheDictionaryPathAndATrailingSeparator) {
  for (const std::string& argument :
       {practice_folder_ + "/", practice_folder_ + "/qzddf.add", practice_folder_}) {
    TdmMain dm(env_.host(), settings_);
    dm.SetServerType(kServerLocal);
    dm.SetConnectPath(argument);
    EXPECT_EQ(dm.AdsConnection().path(), DictionaryPathFor(argument));
    dm.SignOn();
    EXPECT_NO_THROW(dm.AdsConnection().Connect()) << argument;
  }
}

// A dictionary laid out without the security table, as a damaged practice
// may be.
TEST(SignOnSecurityTableTest, MissingSecurityTableEndsTheProgramWithItsMessage) {
  // The dictionary has the default administrator password, the Secure user and the password table,
  // but no security table. SignOn throws EndProgram after exactly one error message.
  testing::StartupHost env;
  SecuritySettings settings;
  const std::string dictionary = env.folder().Sub("qzddf.add");
  Connection::CreateDictionary(dictionary, settings.default_admin_password);
  {
    Dictionary users;
    users.SetPath(dictionary);
    users.SetUserName("ADSSYS");
    users.SetPassword(settings.default_admin_password);
    users.Connect();
    users.CreateUser("ZQCHealth", "Secure", settings.secure_user_password, "");
    Connection admin;
    admin.SetPath(dictionary);
    admin.SetUserName("ADSSYS");
    admin.SetPassword(settings.default_admin_password);
    admin.Connect();
    admin.CreateTable(*FindPracticeTable("qzpwd"));
  }
  TdmMain dm(env.host(), settings);
  dm.SetConnectPath(env.folder().str());
  EXPECT_THROW(dm.SignOn(), base::EndProgram);
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_EQ(env.ui.messages()[0].kind, base::MessageKind::kError);
  EXPECT_EQ(env.ui.messages()[0].text, "Error in security table. Please run Orvane Utilities");
}

// A key held at construction clears registry values: F8 clears the current practice only, while F7
// also clears the root data path. Each case gets a fresh host.
TEST(TdmMainTest, HeldF8ClearsTheCurrentPracticeAndF7TheRootDataPathToo) {
  struct Case {
    base::Key key;
    bool root_cleared;
  } cases[] = {{base::Key::kF8, false}, {base::Key::kF7, true}};
  for (const Case& c : cases) {
    testing::StartupHost env;
    env.registry.WriteString(kProductRegistryKey, kCurrentPracticeValue, "/data/practice");
    env.registry.WriteString(kProductRegistryKey, kRootDataPathValue, "/data");
    env.keyboard.Press(c.key);
    TdmMain dm(env.host(), SecuritySettings{});
    EXPECT_EQ(env.registry.ReadString(kProductRegistryKey, kCurrentPracticeValue), "");
    EXPECT_EQ(env.registry.ReadString(kProductRegistryKey, kRootDataPathValue),
              c.root_cleared ? "" : "/data");
  }
}

TEST(TdmMainTest, NoKeyHeldLeavesTheRegistryAlone) {
  testing::StartupHost env;
  env.registry.WriteString(kProductRegistryKey, kCurrentPracticeValue, "/data/practice");
  TdmMain dm(env.host(), SecuritySettings{});
  EXPECT_EQ(env.registry.ReadString(kProductRegistryKey, kCurrentPracticeValue), "/data/practice");
}

// Both a 17-character key and an empty key are refused at construction with std::invalid_argument.
TEST(TdmMainTest, RefusesASecurityKeyTheCipherCannotUse) {
  testing::StartupHost env;
  SecuritySettings settings;
  settings.security_key = "seventeen chars!!";
  EXPECT_THROW(TdmMain(env.host(), settings), std::invalid_argument);
  settings.security_key = "";
  EXPECT_THROW(TdmMain(env.host(), settings), std::invalid_argument);
}

// With nothing in the registry, the defaults apply. Each of the three values written then
// overrides its own field.
TEST(SecuritySettingsTest, RegistryOverridesTheDefaults) {
  testing::StartupHost env;
  const SecuritySettings defaults;
  EXPECT_EQ(LoadSecuritySettings(env.registry).security_key, defaults.security_key);
  env.registry.WriteString(kSecuritySettingsKey, kSecurityKeyValue, "Another key");
  env.registry.WriteString(kSecuritySettingsKey, kSecurePasswordValue, "abcdefgh");
  env.registry.WriteString(kSecuritySettingsKey, kDefaultAdminPasswordValue, "wxyz");
  const SecuritySettings loaded = LoadSecuritySettings(env.registry);
  EXPECT_EQ(loaded.security_key, "Another key");
  EXPECT_EQ(loaded.secure_user_password, "abcdefgh");
  EXPECT_EQ(loaded.default_admin_password, "wxyz");
}

// An over-long key from the registry falls back to the default instead of throwing.
TEST(SecuritySettingsTest, KeyTooLongForTheCipherKeepsTheDefault) {
  testing::StartupHost env;
  env.registry.WriteString(kSecuritySettingsKey, kSecurityKeyValue, "seventeen chars!!");
  EXPECT_EQ(LoadSecuritySettings(env.registry).security_key, SecuritySettings{}.security_key);
}

}  // namespace
}  // namespace emc::db
