#include "practice_db/write_transaction.h"

namespace emc::db {

WriteTransaction::WriteTransaction(Connection& connection) : connection_(connection) {
  connection_.BeginTransaction();
}

WriteTransaction::~WriteTransaction() {
  if (!open_ || !connection_.InTransaction()) return;
  try {
    connection_.Rollback();
  } catch (const EngineError&) {
    // The error that left the scope is the one to report.
  }
}

void WriteTransaction::Commit() {
  connection_.Commit();
  open_ = false;
}

}  // namespace emc::db
