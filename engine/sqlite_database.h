// A thin owner of one SQLite connection: opening, statements with a cache,
// value binding and reading, and the translation of SQLite failures into
// EngineError. Everything that calls sqlite3_* directly for the engine goes
// through here or through the other sqlite_*.cpp files.

#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/engine_fields.h"

struct sqlite3;
struct sqlite3_stmt;

namespace emc::db {

// The SQLite result code of a failure, with SQLite's message, turned into
// the engine's error. `context` says what was being done ("opening the
// table qzcla").
[[noreturn]] void ThrowSqliteError(sqlite3* db, int rc, std::string_view context);

class SqliteDatabase {
 public:
  // Opens (or, with `create`, creates) the database file at `path`;
  // ":memory:" gives a private in-memory database. Sets the busy timeout and,
  // for files, write-ahead logging so that several processes can work on one
  // practice at once.
  SqliteDatabase(const std::string& path, bool create);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  sqlite3* handle() const { return db_; }

  // Runs SQL text without parameters or rows.
  void Exec(std::string_view sql, std::string_view context);

  // A prepared statement for `sql`, kept for the life of the connection (or
  // until ClearStatementCache). The caller steps it and resets it before it
  // returns (see StatementUse), so one statement serves every caller.
  sqlite3_stmt* Cached(const std::string& sql);
  void ClearStatementCache();
  // Grows whenever the cache is cleared: statements taken before then are
  // gone.
  std::uint64_t cache_generation() const { return cache_generation_; }

  // Changes made through this connection so far (any table).
  std::int64_t TotalChanges() const;

  // Read snapshots (ReadSnapshot in engine.h). While one is open, reads
  // share one read transaction, which BeforeStatement begins, renews and
  // ends. Scopes nest: Begin gives the id of the outermost scope (unique in
  // the process), which read_snapshot() gives while it is open (0 when
  // none); End with another id is ignored.
  std::uint64_t BeginReadSnapshot();
  void EndReadSnapshot(std::uint64_t id);
  std::uint64_t read_snapshot() const { return snapshot_depth_ > 0 ? snapshot_id_ : 0; }

  // Called before a statement runs. In a snapshot a read joins the shared
  // read transaction, beginning it (or renewing an old one); anything else
  // ends the shared read transaction first, so that writes, ATTACH and the
  // connection's own transactions run as they would without a snapshot.
  void BeforeStatement(sqlite3_stmt* stmt);

  // The hidden tables (names beginning with "__") are reachable only while
  // this is true; SQL from a Query is prepared and run with it false.
  void SetHiddenTablesAllowed(bool allowed) { hidden_allowed_ = allowed; }
  bool hidden_tables_allowed() const { return hidden_allowed_; }

 private:
  static int Authorize(void* self, int action, const char* a, const char* b,
                       const char* schema, const char* trigger);

  void EndSharedRead();
  void Run(std::string_view sql, std::string_view context);  // Exec, snapshot aside

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
  std::uint64_t cache_generation_;
  bool hidden_allowed_ = true;

  int snapshot_depth_ = 0;
  std::uint64_t snapshot_id_ = 0;
  bool shared_read_open_ = false;  // the snapshot's BEGIN is in force
  std::chrono::steady_clock::time_point shared_read_began_;
};

// True for the engine's own tables that the program never sees.
bool IsHiddenTableName(std::string_view name);

// One run of a statement of `db`. Resets the statement (and drops its
// bindings) when the scope ends, so that no statement keeps a read
// transaction open between engine calls (outside a read snapshot).
class StatementUse {
 public:
  StatementUse(SqliteDatabase& db, sqlite3_stmt* stmt) : stmt_(stmt) { db.BeforeStatement(stmt); }
  ~StatementUse();
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

  // sqlite3_step; true for a row, false when done; throws on failure.
  bool Step(std::string_view context);

 private:
  sqlite3_stmt* stmt_;
};

// Binding, by parameter position from 1. Values of fields bind in their
// stored form: text as text, dates as "yyyy-mm-dd", date-times as
// "yyyy-mm-dd hh:nn:ss.zzz", logicals as 0/1, blobs as blobs. Positions the
// statement does not use are skipped. Text is not copied: the value must
// outlive the statement's run (StatementUse drops the bindings at its end).
void BindValue(sqlite3_stmt* stmt, int position, const Value& value);
void BindFieldValue(sqlite3_stmt* stmt, int position, FieldType type, const Value& value);

// Reads column `column` of the current row as the value of a field of that
// definition (see engine_value.h for the forms). The "Into" form reuses the
// storage of the value it overwrites.
Value ReadFieldValue(sqlite3_stmt* stmt, int column, const FieldDef& def);
void ReadFieldValueInto(sqlite3_stmt* stmt, int column, const FieldDef& def, Value* out);
// Reads a column as it is stored: integer, double, text (also for blobs) or
// null.
Value ReadRawValue(sqlite3_stmt* stmt, int column);
void ReadRawValueInto(sqlite3_stmt* stmt, int column, Value* out);

// "name" with embedded quotes doubled: safe for any column or table name.
std::string QuoteIdentifier(std::string_view name);

}  // namespace emc::db
