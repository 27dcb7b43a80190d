// Writing one row of a table: insert, the checked update of an edit, delete.

#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_fields.h"
#include "engine/sqlite_schema.h"

namespace emc::db {

class SqliteDatabase;

// A field position and the value to write there (canonical form).
struct ColumnValue {
  int field;
  Value value;
};

// Inserts a row with the given fields set (the others empty); returns its
// rowid. A unique index that refuses it is kErrKeyViolation.
std::int64_t InsertRow(SqliteDatabase& db, const TableLayout& layout,
                       const std::vector<ColumnValue>& set);

// Writes `set` into row `rowid` only if every field of `expected` still holds
// the value given there; false (nothing written) when the row is gone or one
// of them differs. One statement, so the check and the write are atomic.
bool UpdateRow(SqliteDatabase& db, const TableLayout& layout, std::int64_t rowid,
               const std::vector<ColumnValue>& set, const std::vector<ColumnValue>& expected);

void DeleteRow(SqliteDatabase& db, const TableLayout& layout, std::int64_t rowid);

}  // namespace emc::db
