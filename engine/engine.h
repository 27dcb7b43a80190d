// The table engine that the practice tables live in: one header for the
// code that uses all of it. Each part has its own header:
//
//   engine_error.h       EngineError and its codes; every failure throws one
//   engine_fields.h      field types, field/index/table definitions, Value
//   engine_connection.h  Connection (path, log-on, transactions), ReadSnapshot
//   engine_dataset.h     DataSet and Field: a current record, read by name
//   engine_table.h       Table: index, key search, range, filter, editing
//   engine_query.h       Query: SQL text with bound parameters
//   engine_dictionary.h  Dictionary: users in groups, salted slow hashes
//
// Today the tables are SQLite databases: a dictionary is one SQLite
// database, a free table a SQLite database holding one table of that name.
// No SQLite type or header shows in these interfaces; the sqlite_*.h headers
// are the engine's inside. Keeping the interfaces to what the program asks
// (no raw handles, no SQLite-only behaviour promised) leaves room for a
// PostgreSQL store behind the same classes.

#pragma once

#include "engine/engine_connection.h"
#include "engine/engine_dataset.h"
#include "engine/engine_dictionary.h"
#include "engine/engine_error.h"
#include "engine/engine_fields.h"
#include "engine/engine_query.h"
#include "engine/engine_table.h"
