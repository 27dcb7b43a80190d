/*
 * Runs SQL text from outside the engine, which may hold several statements, one statement at a
 * time. Prepare compiles each with the hidden tables barred, and when SQLite reports an unknown
 * table it asks the connection to attach a free table of that name and tries again. On a
 * connection that is not a dictionary, a CREATE TABLE becomes a new free table file. Any other
 * statement gets every parameter bound, runs after BeforeStatement and has its rows read into
 * SqlRows. After a statement that can write, the connection either forgets its table layouts or
 * advances its epoch.
 */
#include "engine/sqlite_sql.h"

#include <sqlite3.h>

#include <cctype>
#include <memory>
#include <optional>

#include "engine/engine_error.h"
#include "engine/engine_value.h"
#include "engine/sqlite_database.h"

namespace emc::db {

namespace {

// The start of SQLite's error text for an unknown table, which the table's name follows.
constexpr std::string_view kNoSuchTable = "no such table: ";
// More tables than one statement names in practice; ends a loop of attaching.
constexpr int kMostAttachesPerStatement = 16;

// Statements prepared here bypass the cache, so each is owned and finalized on its own when its
// Statement goes.
struct Finalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Keeps the hidden tables out of reach while SQL from outside is prepared
// and run (SQLite may prepare a statement again while stepping it).
class HiddenTablesBarred {
 public:
  // The destructor sets the flag to true, not back to its earlier value, also when an exception
  // leaves the scope.
  explicit HiddenTablesBarred(SqliteDatabase& db) : db_(db) { db_.SetHiddenTablesAllowed(false); }
  ~HiddenTablesBarred() { db_.SetHiddenTablesAllowed(true); }

 private:
  SqliteDatabase& db_;
};

// A reader of the leading words of a statement.
class Words {
 public:
  explicit Words(std::string_view sql) : sql_(sql) {}

  // The next word in lower case, or an identifier as written (unquoted);
  // "" at the end.
  std::string Next() {
    SkipSpaceAndComments();
    if (pos_ >= sql_.size()) return "";
    const char c = sql_[pos_];
    // Double quotes and backticks take a doubled closing character as one literal one, so "My
    // ""T""" gives My "T"; square brackets have no escape, and an unclosed quote takes the rest of
    // the text.
    if (c == '"' || c == '[' || c == '`') {
      const char close = c == '[' ? ']' : c;
      std::string name;
      for (++pos_; pos_ < sql_.size(); ++pos_) {
        if (sql_[pos_] == close) {
          if (close != ']' && pos_ + 1 < sql_.size() && sql_[pos_ + 1] == close) {
            name += close;
            ++pos_;
            continue;
          }
          ++pos_;
          break;
        }
        name += sql_[pos_];
      }
      return name;
    }
    // A bare word is letters, digits, '_' and '$', returned as written; callers lower it.
    size_t start = pos_;
    while (pos_ < sql_.size() && (std::isalnum(static_cast<unsigned char>(sql_[pos_])) ||
                                  sql_[pos_] == '_' || sql_[pos_] == '$')) {
      ++pos_;
    }
    if (pos_ == start) ++pos_;  // punctuation, one character
    return std::string(sql_.substr(start, pos_ - start));
  }

  bool NextIs(char c) {
    SkipSpaceAndComments();
    if (pos_ < sql_.size() && sql_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  void SkipSpaceAndComments() {
    while (pos_ < sql_.size()) {
      if (std::isspace(static_cast<unsigned char>(sql_[pos_]))) {
        ++pos_;
      } else if (sql_.substr(pos_, 2) == "--") {
        size_t end = sql_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? sql_.size() : end + 1;
      } else if (sql_.substr(pos_, 2) == "/*") {
        size_t end = sql_.find("*/", pos_ + 2);
        pos_ = end == std::string_view::npos ? sql_.size() : end + 2;
      } else {
        break;
      }
    }
  }

  std::string_view sql_;
  size_t pos_ = 0;
};

struct CreateTable {
  std::string name;
  bool if_not_exists = false;
};

// The table a CREATE TABLE statement makes; nullopt for other statements.
std::optional<CreateTable> ParseCreateTable(std::string_view sql) {
  Words words(sql);
  if (ToLower(words.Next()) != "create") return std::nullopt;
  std::string word = ToLower(words.Next());
  if (word == "temp" || word == "temporary") word = ToLower(words.Next());
  if (word != "table") return std::nullopt;
  CreateTable create;
  // For CREATE TEMP TABLE IF NOT EXISTS main."My T" (a) this gives name My T with if_not_exists
  // set; the two words after IF are consumed without being checked.
  std::string name = words.Next();
  if (ToLower(name) == "if") {
    words.Next();  // NOT
    words.Next();  // EXISTS
    create.if_not_exists = true;
    name = words.Next();
  }
  if (words.NextIs('.')) name = words.Next();  // schema.name: the folder decides
  if (name.empty()) return std::nullopt;
  create.name = std::move(name);
  return create;
}

bool ChangesLayout(std::string_view sql) {
  const std::string first = ToLower(Words(sql).Next());
  // Any statement beginning with CREATE, DROP or ALTER counts, whatever it creates, drops or
  // alters.
  return first == "create" || first == "drop" || first == "alter";
}

void BindAll(sqlite3_stmt* stmt, const std::map<int, Value>& params) {
  // Every parameter goes to every statement of the text; BindValue skips positions a statement
  // lacks.
  for (const auto& [position, value] : params) BindValue(stmt, position, value);
}

// Prepares the statement at `*sql`, attaching free tables that it names and
// SQLite does not know yet. Moves `*sql` past the statement. A null
// statement means there was only blank text or a comment.
Statement Prepare(Connection::Impl& connection, const char** sql) {
  SqliteDatabase& db = connection.Db();
  // Each failure naming a missing table may attach one more table and retry; after 16 attaches the
  // next failure throws.
  for (int attempt = 0;; ++attempt) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc;
    {
      HiddenTablesBarred barred(db);
      // Preparing runs barred, so SQL from outside cannot compile against the hidden tables.
      rc = sqlite3_prepare_v2(db.handle(), *sql, -1, &stmt, &tail);
    }
    if (rc == SQLITE_OK) {
      *sql = tail;
      return Statement(stmt);
    }
    std::string message = sqlite3_errmsg(db.handle());
    if (message.rfind(kNoSuchTable, 0) == 0 && attempt < kMostAttachesPerStatement) {
      std::string table = message.substr(kNoSuchTable.size());
      // The message may give the table with its schema: "no such table: main.qzcla" gives "qzcla".
      if (size_t dot = table.rfind('.'); dot != std::string::npos) table = table.substr(dot + 1);
      if (connection.AttachForSql(table)) continue;
    }
    ThrowSqliteError(db.handle(), rc, "SQL statement");
  }
}

// CREATE TABLE on a folder connection: a new free table file.
void CreateFreeTable(Connection::Impl& connection, const CreateTable& create,
                     const std::string& statement, const std::map<int, Value>& params) {
  // An existing file of that name is an error unless the statement said IF NOT EXISTS, in which
  // case nothing is done.
  if (connection.FindFreeTableFile(create.name)) {
    if (create.if_not_exists) return;
    throw EngineError(kErrSql, 0, "The table \"" + create.name + "\" exists");
  }
  // The statement runs in the new file's own database, prepared there directly, with every
  // parameter bound, and must finish in one step.
  connection.CreateFreeTableFile(create.name, [&](SqliteDatabase& table_db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(table_db.handle(), statement.c_str(), -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) ThrowSqliteError(table_db.handle(), rc, "SQL statement");
    BindAll(stmt.get(), params);
    rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_DONE) ThrowSqliteError(table_db.handle(), rc, "SQL statement");
  });
}

FieldDef ColumnDef(sqlite3_stmt* stmt, int column) {
  const char* name = sqlite3_column_name(stmt, column);
  const char* declared = sqlite3_column_decltype(stmt, column);
  // A column with a declared type reads like a table field, and is never taken as the rowid alias.
  if (declared != nullptr) return FieldFromDeclared(name != nullptr ? name : "", declared, false);
  FieldDef def;
  def.name = name != nullptr ? name : "";
  // An expression column has no declared type, so the storage class in the current row decides;
  // anything but integer, float or blob reads as memo.
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: def.type = FieldType::kInteger; break;
    case SQLITE_FLOAT: def.type = FieldType::kFloat; break;
    case SQLITE_BLOB: def.type = FieldType::kBlob; break;
    default: def.type = FieldType::kMemo; break;
  }
  return def;
}

}  // namespace

SqlRows RunSql(Connection::Impl& connection, const std::string& sql,
               const std::map<int, Value>& params) {
  SqliteDatabase& db = connection.Db();
  SqlRows result;
  const char* next = sql.c_str();
  // A statement that fails throws, and the statements after it never run.
  while (*next != '\0') {
    Statement stmt = Prepare(connection, &next);
    if (!stmt) continue;
    // The text of this one statement alone, which ParseCreateTable, CreateFreeTable and
    // ChangesLayout work on.
    const std::string text = sqlite3_sql(stmt.get());
    if (!connection.is_dictionary) {
      if (std::optional<CreateTable> create = ParseCreateTable(text)) {
        // The statement prepared on this connection is finalized unrun; the CREATE runs only in
        // the new file.
        stmt.reset();
        CreateFreeTable(connection, *create, text, params);
        continue;
      }
    }
    BindAll(stmt.get(), params);
    // After binding and before the first step, so in a read snapshot a read joins the shared read
    // transaction and anything else ends it first.
    db.BeforeStatement(stmt.get());
    const int columns = sqlite3_column_count(stmt.get());
    SqlRows rows;
    {
      // Stepping runs barred as well.
      HiddenTablesBarred barred(db);
      while (true) {
        int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) ThrowSqliteError(db.handle(), rc, "SQL statement");
        // Fields are taken at the first row, while that row's storage classes are there for
        // expression columns.
        if (rows.fields.empty()) {
          for (int i = 0; i < columns; ++i) rows.fields.push_back(ColumnDef(stmt.get(), i));
        }
        std::vector<Value>& row = rows.rows.emplace_back();
        for (int i = 0; i < columns; ++i) row.push_back(ReadFieldValue(stmt.get(), i, rows.fields[i]));
      }
    }
    if (columns > 0) {
      // A query with no rows still reports its fields.
      if (rows.fields.empty()) {
        for (int i = 0; i < columns; ++i) rows.fields.push_back(ColumnDef(stmt.get(), i));
      }
      // The result is the last statement with result columns, even with no rows; statements
      // without columns, like INSERT, leave it as it was.
      result = std::move(rows);
    }
    // A statement that may write: CREATE, DROP or ALTER makes the connection forget its layouts,
    // while any other, such as an UPDATE, adds 1 to the epoch.
    if (!sqlite3_stmt_readonly(stmt.get())) {
      if (ChangesLayout(text)) {
        connection.ForgetLayouts();
      } else {
        ++connection.epoch;
      }
    }
  }
  return result;
}

}  // namespace emc::db
