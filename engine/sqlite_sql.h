// SQL text from a Query, run on a connection.
//
// Table names resolve as for tables: when SQLite reports a table it does not
// know, the free table file of that name is attached and the statement
// prepared again. On a folder connection, CREATE TABLE makes the free table
// file "<name>.adt" and lays the table out in it. The engine's hidden tables
// are out of reach of this SQL.

#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/engine_fields.h"
#include "engine/sqlite_connection.h"

namespace emc::db {

struct SqlRows {
  std::vector<FieldDef> fields;
  std::vector<std::vector<Value>> rows;  // canonical values, in field order
};

// Runs every statement of `sql` with the parameters `params` (by position
// from 1). The rows are those of the last statement that returned columns.
SqlRows RunSql(Connection::Impl& connection, const std::string& sql,
               const std::map<int, Value>& params);

}  // namespace emc::db
