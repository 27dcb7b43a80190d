// Query: SQL text with bound parameters; its rows read like a table's.
//
// Open reads every row at once. A statement left half-read would hold a read
// transaction open, and a later write on the connection could then fail on
// another process's newer data; queries of this program return few rows.

#include "engine/engine_query.h"

#include <algorithm>
#include <map>

#include "engine/dataset_record.h"
#include "engine/engine_error.h"
#include "engine/sqlite_connection.h"
#include "engine/sqlite_sql.h"

namespace emc::db {

struct Query::Impl {
  explicit Impl(Connection& c) : connection(c) {}

  Connection& connection;
  std::string sql;
  std::map<int, Value> params;
  std::vector<std::vector<Value>> rows;
  size_t next = 0;
};

Query::Query(Connection& connection) : impl_(std::make_unique<Impl>(connection)) {}

Query::~Query() { Close(); }

void Query::SetSql(std::string sql) {
  Close();
  impl_->sql = std::move(sql);
}

const std::string& Query::sql() const { return impl_->sql; }

void Query::Bind(int position, Value value) { impl_->params[position] = std::move(value); }

void Query::ClearBindings() { impl_->params.clear(); }

std::string Query::DisplayName() const {
  std::string shown = impl_->sql.substr(0, 60);
  if (impl_->sql.size() > 60) shown += "...";
  return "query \"" + shown + "\"";
}

void Query::Open() {
  if (active()) return;
  SqlRows result = RunSql(impl_->connection.impl(), impl_->sql, impl_->params);
  // Calculated fields survive a new run; the stored ones follow the SQL.
  SetFieldDefs(std::move(result.fields));
  impl_->rows = std::move(result.rows);
  impl_->connection.impl().open_data_sets.push_back(this);
  record().state = DataSetState::kBrowse;
  impl_->next = 0;
  Next();
}

void Query::ExecSql() {
  Close();
  RunSql(impl_->connection.impl(), impl_->sql, impl_->params);
}

void Query::Close() {
  if (!active()) return;
  auto& open = impl_->connection.impl().open_data_sets;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  record().state = DataSetState::kInactive;
  record().eof = true;
  impl_->rows.clear();
  std::fill(record().values.begin(), record().values.end(), Value{});
}

void Query::First() {
  Close();
  Open();
}

void Query::Next() {
  if (!active()) {
    throw EngineError(kErrNotActive, 0, "Next on " + DisplayName() + ", which is not open");
  }
  if (impl_->next >= impl_->rows.size()) {
    record().eof = true;  // stays on the last row
    return;
  }
  std::vector<Value>& row = impl_->rows[impl_->next++];
  std::move(row.begin(), row.end(), record().values.begin());
  record().eof = false;
  MarkCalculatedDue();
}

bool Query::IsEmpty() { return impl_->rows.empty(); }

}  // namespace emc::db
