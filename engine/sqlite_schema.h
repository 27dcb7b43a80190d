// How a table's fields and indexes are laid out in SQLite, and how they are
// read back.
//
// The declared column types carry the field types, so a table made by
// Connection::CreateTable and one made by plain SQL ("Char(5)") read back
// alike:
//   text N       CHAR(N)         (also VARCHAR(N), CHARACTER(N))
//   integer      INTEGER         (also INT)
//   small int    SMALLINT        (also SHORTINT)
//   auto-inc     INTEGER PRIMARY KEY AUTOINCREMENT (the rowid; one a table)
//   logical      LOGICAL         (also BOOLEAN, BOOL)
//   date         DATE
//   date-time    TIMESTAMP       (also DATETIME)
//   float        DOUBLE          (also FLOAT, REAL)
//   money        MONEY           (also CURRENCY)
//   BCD          NUMERIC         (also DECIMAL, with or without digits)
//   memo         TEXT            (also MEMO, CLOB)
//   blob         BLOB
// TEXT rather than MEMO because SQLite gives a column declared MEMO numeric
// affinity, which would turn a note "0123" into the number 123.
//
// An index "NAME" of table "t" is the SQLite index "t$NAME" (SQLite index
// names are per database file). Its key columns are the fields' key
// expressions, which never yield NULL: SQL row comparisons are unreliable
// with NULLs, and the cursor compares keys.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_fields.h"

namespace emc::db {

class SqliteDatabase;

struct IndexLayout {
  std::string name;        // as the program names it, e.g. "IDXRECEIVER1PROVIDER"
  std::string sql_name;    // "qzcla$IDXRECEIVER1PROVIDER"
  std::vector<int> keys;   // field positions of the key, in order
  bool unique = false;
};

struct TableLayout {
  std::string schema;      // the SQLite schema holding the table: "main" or a free table's
  std::string name;        // the table's name as stored
  std::string qualified;   // "schema"."name", quoted, for SQL text
  std::vector<FieldDef> fields;
  std::vector<std::string> quoted_fields;  // "Field Name", quoted, same order
  std::vector<IndexLayout> indexes;
  int date_modified = -1;  // position of the "Date Modified" field, -1 when none

  const IndexLayout* FindIndex(std::string_view name) const;  // any letter case
  int FindField(std::string_view name) const;                 // any letter case; -1
};

std::string DeclaredType(const FieldDef& def);
// The field type of a declared column type; plain SQL types that are none of
// the above read as memo.
FieldDef FieldFromDeclared(std::string name, std::string_view declared, bool is_rowid_alias);

// The expression an index orders a field by: NULL becomes the smallest value
// of the field's kind.
std::string KeyExpression(const FieldDef& def);
// The value a key expression gives for a field value (canonical form).
Value KeyValue(FieldType type, const Value& field_value);

// CREATE TABLE and CREATE INDEX statements for `def` in schema `schema`.
std::vector<std::string> CreateTableStatements(const TableDef& def, std::string_view schema);

// Reads the layout of table `name` of schema `schema` (the exact stored
// name). Throws kErrTableNotFound when there is no such table.
std::shared_ptr<const TableLayout> ReadTableLayout(SqliteDatabase& db, const std::string& schema,
                                                   const std::string& name);

// The stored name of the table of `schema` whose name matches `name` in any
// letter case (hidden tables excluded), or nullopt.
std::optional<std::string> FindTableName(SqliteDatabase& db, const std::string& schema,
                                         std::string_view name);
// The first (for a free table file: the only) visible table of `schema`.
std::optional<std::string> FirstTableName(SqliteDatabase& db, const std::string& schema);

// "qzcla.adt" -> "qzcla": the engine's table name from a table file name.
std::string TableNameFromFileName(std::string_view file_name);

}  // namespace emc::db
