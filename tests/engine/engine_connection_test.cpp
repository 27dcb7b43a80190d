// Connections: dictionaries and folders, free tables and CREATE TABLE, rights,
// and the errors of the engine.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/sqlite_database.h"
#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

// Quoted column names with Char(n) types. The same statement creates a free table in one test and
// is refused in a read-only folder in another.
constexpr char kDualTaxonomySql[] =
    "CREATE TABLE qzDualTaxonomy(\"CODE\" Char(5), \"PAYERNAME\" Char(45), \"VALUE\" Char(1));";

class ConnectionTest : public EngineTest {
 protected:
  // A connection to the folder of free tables beside the dictionary.
  void ConnectFolder(Connection& folder) {
    // A folder path, not the dictionary file, makes this a connection to free tables. No user name
    // or password is set for it.
    folder.SetPath(dir_.str());
    folder.Connect();
  }
};

TEST_F(ConnectionTest, PathTellsDictionaryFromFolder) {
  Connection c;
  // The path to QZDDF.ADD counts as a dictionary and its Folder() is the containing directory. A
  // plain directory path is its own folder.
  c.SetPath(dir_.Sub("QZDDF.ADD"));
  EXPECT_TRUE(c.IsDictionary());
  EXPECT_EQ(c.Folder(), dir_.str());
  c.SetPath(dir_.str());
  EXPECT_FALSE(c.IsDictionary());
  EXPECT_EQ(c.Folder(), dir_.str());
  EXPECT_EQ(c.server_types(), kServerNone);
  // Server types are bit flags, so local and remote together give 3.
  c.SetServerTypes(kServerLocal | kServerRemote);
  EXPECT_EQ(c.server_types(), 3);
}

TEST_F(ConnectionTest, WindowsSeparatorsReachTheSameFile) {
  Connection c;
  // A backslash separator and a lower-case file name still reach the dictionary the fixture
  // created.
  c.SetPath(dir_.str() + "\\qzddf.add");
  c.SetUserName("adssys");
  c.SetPassword(kAdminPassword);
  c.Connect();
  EXPECT_TRUE(c.connected());
}

TEST_F(ConnectionTest, MissingDictionaryOrFolderIsTableNotFound) {
  Connection c;
  c.SetPath(dir_.Sub("nowhere/qzddf.add"));
  // A missing dictionary file and a missing folder both give kErrTableNotFound. A file that exists
  // but is not a database fails with some EngineError and leaves the connection closed.
  ExpectEngineError(kErrTableNotFound, [&] { c.Connect(); });
  c.SetPath(dir_.Sub("nowhere"));
  ExpectEngineError(kErrTableNotFound, [&] { c.Connect(); });
  std::ofstream(dir_.Sub("plain.add")) << "not a database";
  c.SetPath(dir_.Sub("plain.add"));
  EXPECT_THROW(c.Connect(), EngineError);
  EXPECT_FALSE(c.connected());
}

TEST_F(ConnectionTest, SettingThePathDisconnects) {
  EXPECT_TRUE(connection_.connected());
  // Setting the path drops the connection even when the path is the same one, and later calls fail
  // with kErrNotActive.
  connection_.SetPath(DictionaryPath());
  EXPECT_FALSE(connection_.connected());
  ExpectEngineError(kErrNotActive, [&] { connection_.TableExists("x"); });
}

TEST_F(ConnectionTest, CreateDictionaryRefusesAnExistingFile) {
  // Creating over an existing dictionary fails with kErrSql and leaves the file usable, so logging
  // on again with the old password works.
  ExpectEngineError(kErrSql, [&] { Connection::CreateDictionary(DictionaryPath(), "other"); });
  Connection again;
  Reconnect(again);  // the old administrator password still works
  EXPECT_TRUE(again.connected());
}

TEST_F(ConnectionTest, CreateTableOnAFolderMakesAFreeTableFile) {
  Connection folder;
  ConnectFolder(folder);
  // The table name carries the .adt extension, and IDXCLAIM orders rows by Claim Number.
  TableDef def{"QZERC.adt", {{"Claim Number", FieldType::kInteger, 0}, {"Group Code", FieldType::kText, 2}},
               {{"IDXCLAIM", "Claim Number", false}}};
  folder.CreateTable(def);
  EXPECT_TRUE(std::filesystem::exists(dir_.Sub("QZERC.adt")));
  // TableExists matches with or without the extension, in any letter case, from the folder
  // connection and from the dictionary connection alike.
  EXPECT_TRUE(folder.TableExists("qzerc"));
  EXPECT_TRUE(connection_.TableExists("qzERC.adt"));  // the dictionary reaches it too
  ExpectEngineError(kErrSql, [&] { folder.CreateTable(def); });

  Table t(connection_);
  t.SetTableName("qzerc");
  // The index name is given in another letter case and is still found. Claim 3 comes before claim
  // 5, so PR is read before CO.
  t.SetIndexName("idxClaim");
  t.Open();
  Add(t, {{"Claim Number", "5"}, {"Group Code", "CO"}});
  Add(t, {{"Claim Number", "3"}, {"Group Code", "PR"}});
  EXPECT_EQ(All(t, "Group Code"), (Strings{"PR", "CO"}));
}

TEST_F(ConnectionTest, CreateTableBySqlOnAFolderMakesTheFileAndTheDictionaryReadsIt) {
  Connection folder;
  ConnectFolder(folder);
  EXPECT_FALSE(folder.TableExists("qzDualTaxonomy"));
  Query create(folder);
  create.SetSql(kDualTaxonomySql);
  // ExecSql on the folder connection writes qzDualTaxonomy.adt. A second run fails because the
  // table exists, while IF NOT EXISTS passes and changes nothing.
  create.ExecSql();
  EXPECT_TRUE(std::filesystem::exists(dir_.Sub("qzDualTaxonomy.adt")));
  ExpectEngineError(kErrSql, [&] { create.ExecSql(); });  // exists
  create.SetSql("CREATE TABLE IF NOT EXISTS qzDualTaxonomy(\"CODE\" Char(5))");
  create.ExecSql();  // no error, nothing changed

  Table rows(folder);
  // The table is opened by its upper-case name with extension. Char(n) becomes a text field whose
  // size is n, so PAYERNAME has size 45.
  rows.SetTableName("QZDUALTAXONOMY.ADT");
  rows.Open();
  ASSERT_EQ(rows.fields().size(), 3u);
  EXPECT_EQ(rows.fields()[0].name, "CODE");
  EXPECT_EQ(rows.fields()[0].type, FieldType::kText);
  EXPECT_EQ(rows.fields()[1].size, 45);
  Add(rows, {{"CODE", "MCR"}, {"PAYERNAME", "Medicare"}, {"VALUE", "y"}});
  Add(rows, {{"CODE", "BCBS"}, {"VALUE", "N"}});

  Query lookup(connection_);  // through the dictionary connection
  lookup.SetSql("select value from qzDualTaxonomy where Code=?");
  // The dictionary connection queries the free table by its bare name. Bind counts parameters from
  // 1.
  lookup.Bind(1, std::string("MCR"));
  lookup.Open();
  ASSERT_FALSE(lookup.IsEmpty());
  EXPECT_EQ(lookup.FieldByName("VALUE").AsString(), "y");
  Query all(connection_);
  all.SetSql("select * from qzDualTaxonomy");
  all.Open();
  int count = 0;
  // Rows are counted by stepping Next until Eof.
  for (; !all.Eof(); all.Next()) ++count;
  EXPECT_EQ(count, 2);
}

TEST_F(ConnectionTest, FreeTableFileNamesMatchInAnyLetterCase) {
  Connection folder;
  ConnectFolder(folder);
  Query create(folder);
  create.SetSql("CREATE TABLE QZSEC (\"Code\" Char(10), \"Password\" Char(20))");
  create.ExecSql();
  // Renaming the file on disk to mixed case does not hide it: both Table and SQL on the dictionary
  // still find it, empty.
  std::filesystem::rename(dir_.Sub("QZSEC.adt"), dir_.Sub("QzSec.ADT"));
  Table sec(connection_);
  sec.SetTableName("qzsec.adt");
  sec.Open();
  EXPECT_TRUE(sec.IsEmpty());
  Query q(connection_);
  q.SetSql("SELECT * FROM QZSEC");
  q.Open();
  EXPECT_TRUE(q.IsEmpty());
}

TEST_F(ConnectionTest, DictionaryTablesComeBeforeFreeTables) {
  Connection folder;
  ConnectFolder(folder);
  // The same name exists in the folder and in the dictionary. Each Table reaches the one on its
  // own connection, and SQL through the dictionary reads the dictionary's row.
  folder.CreateTable({"qzopt", {{"Source", FieldType::kText, 10}}, {}});
  connection_.CreateTable({"qzopt", {{"Source", FieldType::kText, 10}}, {}});
  Table in_folder(folder), in_dictionary(connection_);
  in_folder.SetTableName("qzopt");
  in_folder.Open();
  Add(in_folder, {{"Source", "free"}});
  in_dictionary.SetTableName("qzopt");
  in_dictionary.Open();
  Add(in_dictionary, {{"Source", "dictionary"}});
  EXPECT_EQ(All(in_dictionary, "Source"), (Strings{"dictionary"}));
  EXPECT_EQ(All(in_folder, "Source"), (Strings{"free"}));
  Query q(connection_);
  q.SetSql("SELECT Source FROM qzopt");
  q.Open();
  EXPECT_EQ(q.FieldByName("Source").AsString(), "dictionary");
}

TEST_F(ConnectionTest, ManyFreeTablesTakeTurnsOnOneConnection) {
  Connection folder;
  ConnectFolder(folder);
  const int kTables = 14;  // more than SQLite attaches at once
  for (int i = 0; i < kTables; ++i) {
    folder.CreateTable({"qzfree" + std::to_string(i), {{"N", FieldType::kInteger, 0}}, {}});
  }
  // Three stay open the whole time; the others come and go.
  std::vector<std::unique_ptr<Table>> kept;
  // Three tables stay open and hold their places for the whole test, while the other eleven take
  // turns.
  for (int i = 0; i < 3; ++i) {
    kept.push_back(std::make_unique<Table>(connection_));
    kept.back()->SetTableName("qzfree" + std::to_string(i));
    kept.back()->Open();
  }
  // Each round adds one row to each table, so count(*) equals round + 1. This shows that rows
  // written in round 0 survive the table being released and reached again.
  for (int round = 0; round < 2; ++round) {
    for (int i = 3; i < kTables; ++i) {
      Table t(connection_);
      t.SetTableName("qzfree" + std::to_string(i));
      t.Open();
      Add(t, {{"N", std::to_string(i)}});
      Query q(connection_);
      q.SetSql("SELECT count(*) AS n FROM qzfree" + std::to_string(i));
      q.Open();
      EXPECT_EQ(q.FieldByName("n").AsInteger(), round + 1);
    }
  }
  // The three kept tables still accept writes after all the turnover.
  for (auto& t : kept) Add(*t, {{"N", "1"}});
  // Too many open at once is refused plainly.
  std::vector<std::unique_ptr<Table>> open;
  // Opening tables 3 to 13 together, on top of the three kept ones, goes past the limit. Open then
  // fails with kErrSql, and the returned error's text names the cause.
  EngineError e = ExpectEngineError(kErrSql, [&] {
    for (int i = 3; i < kTables; ++i) {
      open.push_back(std::make_unique<Table>(connection_));
      open.back()->SetTableName("qzfree" + std::to_string(i));
      open.back()->Open();
    }
  });
  EXPECT_NE(std::string(e.what()).find("Too many free tables"), std::string::npos);
}

TEST_F(ConnectionTest, FreeTablesWorkInsideATransaction) {
  Connection folder;
  ConnectFolder(folder);
  folder.CreateTable({"qzERT", {{"Amount 1", FieldType::kFloat, 0}}, {}});
  // The transaction begins before the free table is first reached. Rollback still removes the row
  // added to it, so the free table joins the open transaction.
  connection_.BeginTransaction();  // before the free table was ever used
  Table t(connection_);
  t.SetTableName("qzert");
  t.Open();
  Add(t, {{"Amount 1", "1.5"}});
  Query q(connection_);
  q.SetSql("SELECT count(*) AS n FROM qzERT");
  q.Open();
  EXPECT_EQ(q.FieldByName("n").AsInteger(), 1);
  connection_.Rollback();
  EXPECT_TRUE(t.IsEmpty());
}

// Runs `body` in a child process as an ordinary user: root's rights ignore
// the mode of a folder. Returns the child's exit code.
int RunAsOrdinaryUser(const std::function<int()>& body) {
  // The child's exit code is the result. 90 means dropping root failed, 91 means body threw, and
  // 92 means the child did not exit normally; callers expect 0.
  pid_t pid = fork();
  if (pid == 0) {
    // The group is changed before the user, because after setuid gives up root the process may no
    // longer change its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    int code = 91;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 92;
}

// 0 when `action` fails with kErrSql and kSqlNoRights.
int NoRightsCode(const std::function<void()>& action) {
  // Returns 1 when the action succeeds and 2 for an engine error with other codes. Exceptions of
  // other types pass through to RunAsOrdinaryUser, which turns them into 91.
  try {
    action();
    return 1;
  } catch (const EngineError& e) {
    return e.engine_code() == kErrSql && e.sql_code() == kSqlNoRights ? 0 : 2;
  }
}

TEST_F(ConnectionTest, FolderThatMayNotBeWrittenIsNoRights) {
  const std::string folder_path = dir_.Sub("readonly");
  std::filesystem::create_directory(folder_path);
  // The parent folder gets 0755 and the new folder 0555, so an ordinary user can enter the folder
  // but not create files in it.
  ASSERT_EQ(chmod(dir_.str().c_str(), 0755), 0);
  ASSERT_EQ(chmod(folder_path.c_str(), 0555), 0);
  // SQL CREATE TABLE and CreateTable must each fail with kErrSql and kSqlNoRights. Each runs in
  // its own child, so the test process keeps its own user.
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              Connection folder;
              folder.SetPath(folder_path);
              folder.Connect();
              Query create(folder);
              create.SetSql(kDualTaxonomySql);
              return NoRightsCode([&] { create.ExecSql(); });
            }),
            0);
  EXPECT_EQ(RunAsOrdinaryUser([&] {
              Connection folder;
              folder.SetPath(folder_path);
              folder.Connect();
              return NoRightsCode(
                  [&] { folder.CreateTable({"qzx", {{"A", FieldType::kText, 1}}, {}}); });
            }),
            0);
  // The refused create leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(folder_path + "/qzDualTaxonomy.adt"));
  chmod(folder_path.c_str(), 0755);
}

TEST_F(ConnectionTest, HiddenTablesDoNotShow) {
  // __users, which holds the dictionary's users, does not show through TableExists, with or
  // without the extension.
  EXPECT_FALSE(connection_.TableExists("__users"));
  EXPECT_FALSE(connection_.TableExists("__USERS.adt"));
}

TEST(EngineErrorTest, MessageCarriesTheCodes) {
  EngineError plain(kErrTableNotFound, 0, "Table \"qzx\" not found");
  // The message is "Error", the engine code, a colon and the text. The SQL code is appended in
  // parentheses when one is given.
  EXPECT_STREQ(plain.what(), "Error 7041: Table \"qzx\" not found");
  EXPECT_EQ(plain.engine_code(), 7041);
  EXPECT_EQ(plain.sql_code(), 0);
  EngineError with_sql(kErrSql, kSqlNoRights, "no rights");
  EXPECT_STREQ(with_sql.what(), "Error 7200: no rights (SQL 7013)");
  EXPECT_EQ(with_sql.sql_code(), 7013);
}

struct SqliteCodeCase {
  int sqlite_code;
  int engine_code;
  int sql_code;
};

TEST(EngineErrorTest, SqliteFailuresMapToEngineCodes) {
  // Busy and locked map to kErrBusy, and unique and primary-key constraints map to
  // kErrKeyViolation. Read-only and permission errors map to kErrSql with kSqlNoRights, while the
  // other codes listed keep their SQLite code under kErrSql.
  const std::vector<SqliteCodeCase> cases = {
      {SQLITE_BUSY, kErrBusy, SQLITE_BUSY},
      {SQLITE_LOCKED, kErrBusy, SQLITE_LOCKED},
      {SQLITE_CONSTRAINT_UNIQUE, kErrKeyViolation, SQLITE_CONSTRAINT_UNIQUE},
      {SQLITE_CONSTRAINT_PRIMARYKEY, kErrKeyViolation, SQLITE_CONSTRAINT_PRIMARYKEY},
      {SQLITE_READONLY, kErrSql, kSqlNoRights},
      {SQLITE_PERM, kErrSql, kSqlNoRights},
      {SQLITE_CONSTRAINT_NOTNULL, kErrSql, SQLITE_CONSTRAINT_NOTNULL},
      {SQLITE_CORRUPT, kErrSql, SQLITE_CORRUPT},
  };
  for (const SqliteCodeCase& c : cases) {
    try {
      // It is called with a null handle; only the code and text passed in decide the mapping
      // checked here.
      ThrowSqliteError(nullptr, c.sqlite_code, "Testing");
    } catch (const EngineError& e) {
      EXPECT_EQ(e.engine_code(), c.engine_code) << c.sqlite_code;
      EXPECT_EQ(e.sql_code(), c.sql_code) << c.sqlite_code;
      EXPECT_NE(std::string(e.what()).find(std::to_string(c.engine_code)), std::string::npos);
    }
  }
}

TEST_F(ConnectionTest, LockedDatabaseIsBusy) {
  // Another connection holds the write lock; a write waits for the busy
  // timeout and then reports kErrBusy. The wait is the engine's; this test
  // only checks the outcome.
  connection_.CreateTable({"qzlock", {{"A", FieldType::kText, 1}}, {}});
  Connection other;
  Reconnect(other);
  other.BeginTransaction();
  Table t(connection_);
  t.SetTableName("qzlock");
  t.Open();
  t.Append();
  t.FieldByName("A").SetString("x");
  // The failed Post leaves the appended record and its value in place, so the same Post succeeds
  // once the other connection rolls back.
  ExpectEngineError(kErrBusy, [&] { t.Post(); });
  other.Rollback();
  t.Post();
  EXPECT_EQ(t.RecordCount(), 1);
}

}  // namespace
}  // namespace emc::db::testing
