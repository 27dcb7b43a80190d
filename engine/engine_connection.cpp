// Connection: path, log-on, transactions and table creation.

#include "engine/engine_connection.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include <sqlite3.h>

#include "engine/engine_error.h"
#include "engine/engine_value.h"
#include "engine/sqlite_connection.h"
#include "engine/sqlite_users.h"

namespace emc::db {

namespace {

// Process-wide value returned by DefaultServerType; it starts as kServerNone and changes only
// through SetDefaultServerType.
int g_default_server_type = kServerNone;

// Local wall-clock time. std::tm holds whole seconds only, so the milliseconds come from the epoch
// count modulo 1000. For example, tm_year 124 and tm_mon 0 become year 2024 and month 1.
base::DateTime SystemNow() {
  using namespace std::chrono;
  const system_clock::time_point now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  base::DateTime t;
  t.date = base::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond =
      static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

// Paths may come with Windows separators from the practice's settings.
std::string FilePath(std::string_view path) {
  // For example, "C:\prac\qzddf.add" becomes "C:/prac/qzddf.add"; all other characters are kept as
  // they are.
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

}  // namespace

void SetDefaultServerType(int server_types) { g_default_server_type = server_types; }
int DefaultServerType() { return g_default_server_type; }

Connection::Connection() : impl_(std::make_unique<Impl>()) {}

Connection::~Connection() { Disconnect(); }

// Disconnecting first closes every data set opened under the old path. Any path that contains
// ".add", in any letter case, counts as a dictionary. path keeps the caller's text for messages
// and Folder; file_path is the copy used to open files.
void Connection::SetPath(std::string path) {
  Disconnect();
  impl_->is_dictionary = ToLower(path).find(".add") != std::string::npos;
  impl_->file_path = FilePath(path);
  impl_->path = std::move(path);
}

const std::string& Connection::path() const { return impl_->path; }

// For a dictionary this is the text before the last "/" or "\": "/data/qzddf.add" gives "/data",
// "/qzddf.add" gives "/" (a separator at 0 keeps the root), and "qzddf.add" gives ".".
std::string Connection::Folder() const {
  if (!impl_->is_dictionary) return impl_->path;
  size_t separator = impl_->path.find_last_of("/\\");
  if (separator == std::string::npos) return ".";
  return impl_->path.substr(0, separator == 0 ? 1 : separator);
}

bool Connection::IsDictionary() const { return impl_->is_dictionary; }

void Connection::SetServerTypes(int server_types) { impl_->server_types = server_types; }
int Connection::server_types() const { return impl_->server_types; }
void Connection::SetUserName(std::string user) { impl_->user = std::move(user); }
const std::string& Connection::user_name() const { return impl_->user; }
void Connection::SetPassword(std::string password) { impl_->password = std::move(password); }

void Connection::Connect() { impl_->Connect(); }

void Connection::Disconnect() {
  // Like the platform, disconnecting closes the data sets of the connection.
  std::vector<DataSet*> open = impl_->open_data_sets;
  // The loop runs over a copy, so it stays valid even if Close changes open_data_sets.
  for (DataSet* data_set : open) data_set->Close();
  // The list is emptied only after every data set has been closed.
  impl_->open_data_sets.clear();
  // The database is released only after its data sets are closed.
  impl_->Disconnect();
}

bool Connection::connected() const { return impl_->db != nullptr; }

void Connection::BeginTransaction() {
  // IMMEDIATE takes the write lock now, so the transaction's writes cannot
  // fail later on another process's newer snapshot.
  impl_->Begin("BEGIN IMMEDIATE");
}

// BEGIN DEFERRED takes no lock until the transaction first reads or writes.
void Connection::BeginDeferredTransaction() { impl_->Begin("BEGIN DEFERRED"); }

// Free tables are attached before BEGIN because SQLite refuses ATTACH inside a transaction.
// in_transaction is set only after BEGIN succeeds, so a failed BEGIN leaves the connection outside
// a transaction.
void Connection::Impl::Begin(const char* begin) {
  SqliteDatabase& db = Db();
  if (in_transaction) {
    throw EngineError(kErrWrongState, 0, "A transaction is already active on \"" + path + "\"");
  }
  AttachFreeTables();
  db.Exec(begin, "Starting a transaction");
  in_transaction = true;
}

void Connection::Commit() {
  SqliteDatabase& db = impl_->Db();
  if (!impl_->in_transaction) {
    throw EngineError(kErrWrongState, 0, "No transaction is active on \"" + path() + "\"");
  }
  // The flag is cleared only after COMMIT succeeds. If COMMIT throws, for example with kErrBusy,
  // the transaction is still active and the caller can retry or call Rollback.
  db.Exec("COMMIT", "Committing the transaction");
  impl_->in_transaction = false;
}

void Connection::Rollback() {
  SqliteDatabase& db = impl_->Db();
  if (!impl_->in_transaction) {
    throw EngineError(kErrWrongState, 0, "No transaction is active on \"" + path() + "\"");
  }
  // The flag is cleared and the epoch bumped before ROLLBACK runs, so even a failing ROLLBACK
  // leaves the connection outside the transaction.
  impl_->in_transaction = false;
  ++impl_->epoch;  // rows read inside the transaction may be gone
  // SQLite undoes a transaction by itself after some failures (a full disk,
  // no memory); a ROLLBACK then would only fail and hide the real error.
  if (sqlite3_get_autocommit(db.handle())) return;
  db.Exec("ROLLBACK", "Rolling back the transaction");
}

bool Connection::InTransaction() const { return impl_->in_transaction; }

bool Connection::TableExists(std::string_view table_name) { return impl_->Exists(table_name); }

// Both branches build the same statements for "main". A dictionary runs them on its own database;
// a folder connection hands them to CreateFreeTableFile, which runs them on the new table's
// database. ForgetLayouts follows in both cases.
void Connection::CreateTable(const TableDef& def) {
  SqliteDatabase& db = impl_->Db();
  if (impl_->is_dictionary) {
    const std::vector<std::string> statements = CreateTableStatements(def, "main");
    // A savepoint makes the table and its indexes one change, inside or
    // outside a transaction of the connection.
    db.Exec("SAVEPOINT create_table", "Creating table " + def.name);
    try {
      for (const std::string& sql : statements) db.Exec(sql, "Creating table " + def.name);
    } catch (...) {
      // ROLLBACK TO leaves the savepoint on the stack, so RELEASE has to follow; the original
      // failure is then rethrown.
      db.Exec("ROLLBACK TO create_table; RELEASE create_table", "Creating table " + def.name);
      throw;
    }
    db.Exec("RELEASE create_table", "Creating table " + def.name);
  } else {
    const std::vector<std::string> statements = CreateTableStatements(def, "main");
    impl_->CreateFreeTableFile(def.name, [&](SqliteDatabase& table_db) {
      for (const std::string& sql : statements) table_db.Exec(sql, "Creating table " + def.name);
    });
  }
  impl_->ForgetLayouts();
}

void Connection::SetClock(std::function<base::DateTime()> now) { impl_->clock = std::move(now); }

// An empty function falls back to the system clock.
base::DateTime Connection::Now() const { return impl_->clock ? impl_->clock() : SystemNow(); }

// The error_code overloads do not throw; if exists cannot check, it returns false. Any failure
// after the file is created removes the partly made file and rethrows.
void Connection::CreateDictionary(const std::string& dictionary_path,
                                  const std::string& admin_password) {
  const std::string file = FilePath(dictionary_path);
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    throw EngineError(kErrSql, 0, "The data dictionary \"" + dictionary_path + "\" exists");
  }
  try {
    SqliteDatabase db(file, true);
    CreateUsersTable(db, admin_password);
  } catch (...) {
    std::filesystem::remove(file, ec);
    throw;
  }
}

// The value from BeginReadSnapshot is kept so the destructor ends exactly this scope's snapshot.
ReadSnapshot::ReadSnapshot(Connection& connection)
    : connection_(connection), snapshot_(connection.impl().Db().BeginReadSnapshot()) {}

ReadSnapshot::~ReadSnapshot() {
  // A disconnected connection has already ended its snapshots, so nothing is left to end.
  if (!connection_.connected()) return;
  try {
    connection_.impl().Db().EndReadSnapshot(snapshot_);
  } catch (...) {
    // Ending a read transaction cannot lose anything; a destructor must not
    // throw.
  }
}

}  // namespace emc::db
