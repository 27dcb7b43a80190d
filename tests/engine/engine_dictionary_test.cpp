// Dictionary users: log-on, groups, passwords kept only as salted hashes.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "engine/password_hash.h"
#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

class DictionaryTest : public EngineTest {
 protected:
  // admin_ is a second connection, logged on as the administrator, beside the fixture's
  // connection_.
  DictionaryTest() {
    admin_.SetPath(DictionaryPath());
    admin_.SetUserName("ADSSYS");
    admin_.SetPassword(kAdminPassword);
    admin_.Connect();
  }

  // Connects a new connection as `user`; returns the engine code of the
  // failure, 0 on success.
  int LogOn(const std::string& user, const std::string& password, std::string* message = nullptr) {
    // A plain Connection is enough, because logging on is what is tested. The error text is handed
    // back so callers can check it holds no password.
    Connection c;
    c.SetPath(DictionaryPath());
    c.SetUserName(user);
    c.SetPassword(password);
    try {
      c.Connect();
      return 0;
    } catch (const EngineError& e) {
      if (message != nullptr) *message = e.what();
      return e.engine_code();
    }
  }

  // Reads the dictionary file and its -wal file together, so text still held in the write-ahead
  // log is searched too.
  std::string FileBytes() const {
    std::ifstream in(DictionaryPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream wal(DictionaryPath() + "-wal", std::ios::binary);
    bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
    return bytes;
  }

  Dictionary admin_;
};

TEST_F(DictionaryTest, NewDictionaryHasTheAdministratorInNoGroup) {
  EXPECT_TRUE(admin_.connected());
  EXPECT_TRUE(admin_.UserExists("ADSSYS"));
  EXPECT_TRUE(admin_.UserExists("adssys"));
  // The administrator belongs to no group, which is reported as an empty string.
  EXPECT_EQ(admin_.UserGroup("ADSSYS"), "");
  EXPECT_FALSE(admin_.UserExists("Startup"));
}

TEST_F(DictionaryTest, UsersInGroupsLogOnWithTheirPasswords) {
  // Arguments are the group, the user, the password, and a full name that may be empty.
  admin_.CreateUser("ZQCHealth", "Startup", "s3cret-Q", "");
  admin_.CreateUser("Users", "JDOE", "doe pass", "Jane Doe");
  EXPECT_EQ(admin_.UserGroup("Startup"), "ZQCHealth");
  EXPECT_EQ(admin_.UserGroup("jdoe"), "Users");
  EXPECT_EQ(LogOn("Startup", "s3cret-Q"), 0);
  EXPECT_EQ(LogOn("STARTUP", "s3cret-Q"), 0);  // user names ignore letter case
  EXPECT_EQ(LogOn("JDOE", "doe pass"), 0);
  EXPECT_EQ(LogOn("JDOE", "DOE PASS"), kErrLoginFailed);  // passwords do not
}

TEST_F(DictionaryTest, WrongPasswordOrUnknownUserIsLoginFailedWithoutThePassword) {
  admin_.CreateUser("ZQCHealth", "Startup", "right-one", "");
  std::string message;
  EXPECT_EQ(LogOn("Startup", "Wrong-Guess-77", &message), kErrLoginFailed);
  // The failure message holds the engine code and the user name, but neither the password tried
  // nor the real one.
  EXPECT_NE(message.find("7078"), std::string::npos);
  EXPECT_NE(message.find("Startup"), std::string::npos);
  EXPECT_EQ(message.find("Wrong-Guess-77"), std::string::npos);
  EXPECT_EQ(message.find("right-one"), std::string::npos);
  EXPECT_EQ(LogOn("Nobody", "right-one", &message), kErrLoginFailed);
  EXPECT_EQ(message.find("right-one"), std::string::npos);
  // An empty user name with an empty password fails in the same way.
  EXPECT_EQ(LogOn("", "", &message), kErrLoginFailed);
}

TEST_F(DictionaryTest, ExistingUserIsRefusedAndItsPasswordCanBeSet) {
  admin_.CreateUser("Users", "JDOE", "first", "");
  // A duplicate is detected regardless of letter case, and the first password stays in force.
  ExpectEngineError(kErrUserExists, [&] { admin_.CreateUser("Users", "jdoe", "second", ""); });
  EXPECT_EQ(LogOn("JDOE", "first"), 0);
  // The new hash replaces the old one, so the old password stops working at once.
  admin_.SetUserPassword("JDOE", "second");
  EXPECT_EQ(LogOn("JDOE", "first"), kErrLoginFailed);
  EXPECT_EQ(LogOn("JDOE", "second"), 0);
  ExpectEngineError(kErrUserNotFound, [&] { admin_.SetUserPassword("Nobody", "x"); });
  ExpectEngineError(kErrUserNotFound, [&] { admin_.UserGroup("Nobody"); });
}

TEST_F(DictionaryTest, AdministratorPasswordCanChange) {
  admin_.SetUserPassword("ADSSYS", "New-Admin-1");
  EXPECT_EQ(LogOn("ADSSYS", kAdminPassword), kErrLoginFailed);
  EXPECT_EQ(LogOn("ADSSYS", "New-Admin-1"), 0);
  // A Dictionary with no user name set logs on with the administrator's password, and only the
  // current one is accepted.
  Dictionary again;
  again.SetPath(DictionaryPath());
  again.SetPassword(kAdminPassword);
  ExpectEngineError(kErrLoginFailed, [&] { again.Connect(); });
  again.SetPassword("New-Admin-1");
  again.Connect();
  EXPECT_TRUE(again.connected());
}

TEST_F(DictionaryTest, OnlyTheAdministratorAdministers) {
  admin_.CreateUser("Users", "JDOE", "doe", "");
  Dictionary other;
  other.SetPath(DictionaryPath());
  other.SetUserName("JDOE");
  other.SetPassword("doe");
  // An ordinary user, even with the right password, cannot connect as a Dictionary. A Dictionary
  // that was never connected gives kErrNotActive.
  ExpectEngineError(kErrLoginFailed, [&] { other.Connect(); });
  Dictionary closed;
  ExpectEngineError(kErrNotActive, [&] { closed.UserExists("ADSSYS"); });
}

TEST_F(DictionaryTest, PasswordsAreStoredOnlyAsSaltedHashes) {
  admin_.CreateUser("Users", "A1", "same-password-xyz", "");
  admin_.CreateUser("Users", "A2", "same-password-xyz", "");
  // Both connections are closed before the bytes on disk are searched.
  admin_.Disconnect();
  connection_.Disconnect();
  EXPECT_EQ(FileBytes().find("same-password-xyz"), std::string::npos);
  EXPECT_EQ(FileBytes().find(kAdminPassword), std::string::npos);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(DictionaryPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name, hash FROM __users ORDER BY name", -1, &stmt, nullptr),
            SQLITE_OK);
  std::vector<std::string> hashes;
  // The expected form is the scheme pbkdf2-sha256, 20000 iterations, a 32-hex-digit salt and a
  // 64-hex-digit hash, joined by dollar signs.
  const std::regex form("pbkdf2-sha256\\$20000\\$[0-9a-f]{32}\\$[0-9a-f]{64}");
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string hash = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    EXPECT_TRUE(std::regex_match(hash, form)) << hash;
    hashes.push_back(hash);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  // Sorted by name the rows are A1, A2, ADSSYS, so hashes 0 and 1 belong to the two users who
  // share a password.
  ASSERT_EQ(hashes.size(), 3u);
  EXPECT_NE(hashes[0], hashes[1]);  // the same password, different salts
}

TEST(PasswordHashTest, VerifiesOnlyTheRightPasswordAndWellFormedHashes) {
  const std::string stored = HashPassword("pa$$word");
  EXPECT_TRUE(VerifyPassword("pa$$word", stored));
  EXPECT_FALSE(VerifyPassword("pa$$worD", stored));
  EXPECT_FALSE(VerifyPassword("", stored));
  // An empty password is hashed and verified like any other.
  EXPECT_TRUE(VerifyPassword("", HashPassword("")));
  // The malformed strings are empty, bare text, a non-hex salt, zero iterations, another scheme,
  // and a missing hash part; each is rejected.
  for (const char* bad : {"", "pa$$word", "pbkdf2-sha256$20000$zz$00",
                          "pbkdf2-sha256$0$00$00", "md5$1$00$00", "pbkdf2-sha256$20000$00"}) {
    EXPECT_FALSE(VerifyPassword("pa$$word", bad)) << bad;
  }
}

}  // namespace
}  // namespace emc::db::testing
