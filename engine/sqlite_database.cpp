#include "engine/sqlite_database.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "engine/engine_error.h"
#include "engine/engine_value.h"

namespace emc::db {

namespace {

constexpr int kBusyTimeoutMs = 5000;
// A read snapshot's shared read transaction is renewed when it is older
// than this: other processes' commits show no later, and their checkpoints
// are never held back for long.
constexpr std::chrono::milliseconds kSharedReadLifetime{50};
// The whole file is mapped (up to SQLite's own limit of almost 2 GiB): a
// practice of 100,000 claims is over 300 MB, and the key searches of a claim
// run that fall beyond a smaller map read their pages through the page
// cache, which then thrashes. Mapped pages are the system's file cache, not
// the program's memory. With the file mapped, the page cache holds only the
// pages that transactions write and those read back from the write-ahead
// log: 2 MiB of them serve a claim run of 100,000 claims as fast as 16 MiB,
// and a larger cache only made the program's memory grow with the practice.
constexpr char kTuning[] = "PRAGMA mmap_size=2147418112; PRAGMA cache_size=-2048";

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

// The stored forms "yyyy-mm-dd" and "yyyy-mm-dd hh:nn:ss.zzz", read without
// the general parser: a walk reads many of them.
std::optional<base::DateTime> ReadIsoDateTime(const char* p, int n) {
  if (n < 10 || p[4] != '-' || p[7] != '-') return base::DateTime::Parse(std::string_view(p, n));
  base::DateTime t;
  t.date = base::Date{Digits(p, 4), Digits(p + 5, 2), Digits(p + 8, 2)};
  if (n == 23 && p[10] == ' ' && p[13] == ':' && p[16] == ':' && p[19] == '.') {
    t.hour = Digits(p + 11, 2);
    t.minute = Digits(p + 14, 2);
    t.second = Digits(p + 17, 2);
    t.millisecond = Digits(p + 20, 3);
  } else if (n != 10) {
    return base::DateTime::Parse(std::string_view(p, n));
  }
  if (!base::Date::IsValid(t.date.year, t.date.month, t.date.day) || t.hour < 0 || t.minute < 0 ||
      t.second < 0 || t.millisecond < 0) {
    return std::nullopt;
  }
  return t;
}

}  // namespace

namespace {

// Statement cache generations are unique across all connections, so that a
// statement remembered from a closed connection never passes for one of a
// new connection.
std::uint64_t NextCacheGeneration() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

std::uint64_t NextSnapshotId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

// Statements that SQLite counts as read-only but that must not run inside
// the snapshot's read transaction: transaction control would end or nest it,
// SQLite refuses VACUUM there, and an attached file has its journal mode set
// right after ATTACH, which SQLite refuses inside a transaction too.
bool RunsOutsideReadTransaction(sqlite3_stmt* stmt) {
  const char* sql = sqlite3_sql(stmt);
  while (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n') ++sql;
  for (const char* verb : {"ATTACH", "DETACH", "VACUUM", "BEGIN", "COMMIT", "END", "ROLLBACK",
                           "SAVEPOINT", "RELEASE"}) {
    if (sqlite3_strnicmp(sql, verb, static_cast<int>(std::strlen(verb))) == 0) return true;
  }
  return false;
}

}  // namespace

bool IsHiddenTableName(std::string_view name) { return StartsWith(name, "__"); }

void ThrowSqliteError(sqlite3* db, int rc, std::string_view context) {
  const int primary = rc & 0xff;
  std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  std::string text = std::string(context) + ": " + message;
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw EngineError(kErrBusy, rc, text);
    case SQLITE_CONSTRAINT:
      if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        throw EngineError(kErrKeyViolation, rc, text);
      }
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      throw EngineError(kErrSql, kSqlNoRights, text);
    default:
      break;
  }
  if (StartsWith(message, "no such table")) throw EngineError(kErrTableNotFound, rc, text);
  throw EngineError(kErrSql, rc, text);
}

SqliteDatabase::SqliteDatabase(const std::string& path, bool create)
    : cache_generation_(NextCacheGeneration()) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (create) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    if ((rc & 0xff) == SQLITE_CANTOPEN && !create) {
      throw EngineError(kErrTableNotFound, rc, "Cannot open \"" + path + "\": " + message);
    }
    if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY ||
        (rc & 0xff) == SQLITE_PERM) {
      throw EngineError(kErrSql, kSqlNoRights, "Cannot create \"" + path + "\": " + message);
    }
    throw EngineError(kErrSql, rc, "Cannot open \"" + path + "\": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_set_authorizer(db_, &SqliteDatabase::Authorize, this);
  if (path != ":memory:") {
    // Write-ahead logging lets readers and one writer of other processes
    // work at the same time. A file that may not be written keeps its mode.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  }
  // Key searches jump about a large file: map it, and keep more pages.
  sqlite3_exec(db_, kTuning, nullptr, nullptr, nullptr);
}

SqliteDatabase::~SqliteDatabase() {
  ClearStatementCache();
  sqlite3_close_v2(db_);
}

std::uint64_t SqliteDatabase::BeginReadSnapshot() {
  if (snapshot_depth_++ == 0) snapshot_id_ = NextSnapshotId();
  return snapshot_id_;
}

void SqliteDatabase::EndReadSnapshot(std::uint64_t id) {
  if (snapshot_depth_ == 0 || id != snapshot_id_) return;
  if (--snapshot_depth_ == 0) EndSharedRead();
}

void SqliteDatabase::BeforeStatement(sqlite3_stmt* stmt) {
  if (snapshot_depth_ == 0) return;
  if (!sqlite3_stmt_readonly(stmt) || RunsOutsideReadTransaction(stmt)) {
    EndSharedRead();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (shared_read_open_ && now - shared_read_began_ > kSharedReadLifetime) EndSharedRead();
  // Inside the connection's own transaction the reads share that one.
  if (shared_read_open_ || !sqlite3_get_autocommit(db_)) return;
  Run("BEGIN DEFERRED", "Beginning a read snapshot");
  shared_read_open_ = true;
  shared_read_began_ = now;
}

void SqliteDatabase::EndSharedRead() {
  if (!shared_read_open_) return;
  // A read transaction has nothing to write: COMMIT only lets go of it, and
  // statements still reading keep their own hold until they are reset.
  if (!sqlite3_get_autocommit(db_)) Run("COMMIT", "Ending a read snapshot");
  shared_read_open_ = false;
}

void SqliteDatabase::Exec(std::string_view sql, std::string_view context) {
  EndSharedRead();
  Run(sql, context);
}

void SqliteDatabase::Run(std::string_view sql, std::string_view context) {
  std::string text(sql);
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) ThrowSqliteError(db_, rc, context);
}

sqlite3_stmt* SqliteDatabase::Cached(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) ThrowSqliteError(db_, rc, "Preparing a statement");
  cache_.emplace(sql, stmt);
  return stmt;
}

void SqliteDatabase::ClearStatementCache() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
  cache_generation_ = NextCacheGeneration();
}

std::int64_t SqliteDatabase::TotalChanges() const { return sqlite3_total_changes64(db_); }

int SqliteDatabase::Authorize(void* self, int action, const char* a, const char* b,
                              const char* /*schema*/, const char* /*trigger*/) {
  auto* database = static_cast<SqliteDatabase*>(self);
  if (database->hidden_allowed_) return SQLITE_OK;
  switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_ALTER_TABLE:
    case SQLITE_PRAGMA:
      if ((a != nullptr && IsHiddenTableName(a)) || (b != nullptr && IsHiddenTableName(b))) {
        return SQLITE_DENY;
      }
      break;
    default:
      break;
  }
  return SQLITE_OK;
}

StatementUse::~StatementUse() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool StatementUse::Step(std::string_view context) {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  ThrowSqliteError(sqlite3_db_handle(stmt_), rc, context);
}

void BindValue(sqlite3_stmt* stmt, int position, const Value& value) {
  if (position > sqlite3_bind_parameter_count(stmt)) return;
  struct Binder {
    sqlite3_stmt* stmt;
    int pos;
    int operator()(std::monostate) const { return sqlite3_bind_null(stmt, pos); }
    int operator()(std::int64_t i) const { return sqlite3_bind_int64(stmt, pos, i); }
    int operator()(double d) const { return sqlite3_bind_double(stmt, pos, d); }
    int operator()(const std::string& s) const {
      return sqlite3_bind_text(stmt, pos, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    int operator()(bool b) const { return sqlite3_bind_int(stmt, pos, b ? 1 : 0); }
    int operator()(const base::Date& d) const { return Text(d.ToIso()); }
    int operator()(const base::DateTime& t) const { return Text(t.ToIso()); }
    int Text(const std::string& s) const {
      if (s.empty()) return sqlite3_bind_null(stmt, pos);
      return sqlite3_bind_text(stmt, pos, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  };
  int rc = std::visit(Binder{stmt, position}, value);
  if (rc != SQLITE_OK) ThrowSqliteError(sqlite3_db_handle(stmt), rc, "Binding a value");
}

void BindFieldValue(sqlite3_stmt* stmt, int position, FieldType type, const Value& value) {
  const std::string* bytes = std::get_if<std::string>(&value);
  if (type == FieldType::kBlob && bytes != nullptr) {
    if (position > sqlite3_bind_parameter_count(stmt)) return;
    int rc = sqlite3_bind_blob(stmt, position, bytes->data(), static_cast<int>(bytes->size()),
                               SQLITE_STATIC);
    if (rc != SQLITE_OK) ThrowSqliteError(sqlite3_db_handle(stmt), rc, "Binding a value");
    return;
  }
  BindValue(stmt, position, value);
}

Value ReadRawValue(sqlite3_stmt* stmt, int column) {
  Value v;
  ReadRawValueInto(stmt, column, &v);
  return v;
}

namespace {

void SetText(Value* out, std::string_view text) {
  if (std::string* s = std::get_if<std::string>(out)) {
    s->assign(text);
  } else {
    out->emplace<std::string>(text);
  }
}

}  // namespace

void ReadRawValueInto(sqlite3_stmt* stmt, int column, Value* out) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      *out = static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
      return;
    case SQLITE_FLOAT:
      *out = sqlite3_column_double(stmt, column);
      return;
    case SQLITE_NULL:
      *out = std::monostate{};
      return;
    default: {
      const char* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      SetText(out, std::string_view(p != nullptr ? p : "",
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
    }
  }
}

void ReadFieldValueInto(sqlite3_stmt* stmt, int column, const FieldDef& def, Value* out) {
  const int storage = sqlite3_column_type(stmt, column);
  if (storage == SQLITE_NULL) {
    *out = std::monostate{};
    return;
  }
  switch (def.type) {
    case FieldType::kText:
    case FieldType::kMemo:
    case FieldType::kBlob: {
      const char* p = def.type == FieldType::kBlob
                          ? static_cast<const char*>(sqlite3_column_blob(stmt, column))
                          : reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      std::string_view text(p != nullptr ? p : "",
                            static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
      if (def.type == FieldType::kText) text = TrimRight(text);
      if (text.empty()) {
        *out = std::monostate{};
      } else {
        SetText(out, text);
      }
      return;
    }
    case FieldType::kInteger:
    case FieldType::kSmallInt:
    case FieldType::kAutoInc:
      if (storage == SQLITE_TEXT) break;  // text from plain SQL: converted below
      *out = static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
      return;
    case FieldType::kFloat:
    case FieldType::kMoney:
    case FieldType::kBcd:
      if (storage == SQLITE_TEXT) break;
      *out = sqlite3_column_double(stmt, column);
      return;
    case FieldType::kLogical:
      if (storage == SQLITE_TEXT) break;
      *out = sqlite3_column_int64(stmt, column) != 0;
      return;
    case FieldType::kDate:
    case FieldType::kDateTime: {
      std::optional<base::DateTime> t;
      if (storage == SQLITE_TEXT) {
        t = ReadIsoDateTime(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                            sqlite3_column_bytes(stmt, column));
      }
      if (!t || t->empty()) {
        *out = std::monostate{};
      } else if (def.type == FieldType::kDate) {
        *out = t->date;
      } else {
        *out = *t;
      }
      return;
    }
  }
  *out = ToFieldValue(def, ReadRawValue(stmt, column)).value_or(Value{});
}

Value ReadFieldValue(sqlite3_stmt* stmt, int column, const FieldDef& def) {
  Value v;
  ReadFieldValueInto(stmt, column, def, &v);
  return v;
}

std::string QuoteIdentifier(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '"';
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace emc::db
