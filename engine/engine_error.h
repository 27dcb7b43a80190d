// Engine failures.
//
// The engine mirrors a platform whose failures propagate to the program's
// default error report, so every engine call throws EngineError rather than
// return a status; callers that must react to a failure catch EngineError
// and look at its codes. The codes are the engine's own, not SQLite's: a
// caller never learns which database product answered.

#pragma once

#include <stdexcept>
#include <string_view>

namespace emc::db {

// Engine error codes. Every EngineError carries one of these, an SQL error
// code (0 when no SQL statement was involved; else the SQL-level code) and a
// message text that contains the engine code.
enum EngineCode : int {
  kErrBusy = 5035,           // another workstation holds the database past the busy timeout
  kErrRecordChanged = 5073,  // the record changed on disk between Edit and Post
  kErrNoCurrentRecord = 5026,
  kErrNotActive = 5027,      // the data set is closed, or the connection is not connected
  kErrWrongState = 5028,     // Post/Cancel without Edit/Append, Edit during Append, ...
  kErrUnknownField = 5066,
  kErrUnknownIndex = 5067,
  kErrBadFilter = 5068,
  kErrTypeMismatch = 5069,   // a value that the field's type cannot take
  kErrKeyViolation = 5070,   // a unique index refused the record
  kErrTableNotFound = 7041,
  kErrLoginFailed = 7078,    // unknown user or wrong password
  kErrUserExists = 7079,
  kErrUserNotFound = 7080,   // a dictionary user that does not exist
  kErrSql = 7200,            // an SQL statement failed; sql_code says why
};

// SQL error codes that callers test for.
enum SqlCode : int {
  kSqlNoRights = 7013,       // the folder or file may not be written
};

class EngineError : public std::runtime_error {
 public:
  // The message text is made as "Error <engine_code>: <text>" (and
  // " (SQL <sql_code>)" when sql_code is not 0).
  EngineError(int engine_code, int sql_code, std::string_view text);

  int engine_code() const { return engine_code_; }
  int sql_code() const { return sql_code_; }

 private:
  int engine_code_;
  int sql_code_;
};

}  // namespace emc::db
