// An SQL statement on a connection, whose rows read like a table's.
//
// Table names are resolved as for Table (dictionary first, then free
// tables); bracketed identifiers such as [Claim Number] are accepted. Values
// from data go in through Bind, as "?" parameters in the text; nothing else
// is pasted into the statement. The program's statements keep to SQL that
// other databases run too; only the bracketed names would need turning into
// quoted identifiers for a database that does not take them.

#pragma once

#include <memory>
#include <string>

#include "engine/engine_connection.h"
#include "engine/engine_dataset.h"
#include "engine/engine_fields.h"

namespace emc::db {

class Query : public DataSet {
 public:
  explicit Query(Connection& connection);
  ~Query() override;

  void SetSql(std::string sql);
  const std::string& sql() const;
  // Parameters, by position from 1, for the "?" marks of the text.
  void Bind(int position, Value value);
  void ClearBindings();

  // Runs the statement and stands on its first row.
  void Open() override;
  // Runs a statement that returns no rows (CREATE TABLE, UPDATE, DELETE...).
  // On a folder connection CREATE TABLE makes a free table file
  // "<name>.adt"; a folder that may not be written gives kErrSql with
  // sql code kSqlNoRights.
  void ExecSql();
  void Close() override;

  void First() override;  // re-runs the statement
  void Next() override;
  bool IsEmpty() override;

 protected:
  std::string DisplayName() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace emc::db
