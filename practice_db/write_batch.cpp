#include "practice_db/write_batch.h"

namespace emc::db {

WriteBatch::WriteBatch(Connection& connection, int units, std::chrono::milliseconds age)
    : connection_(connection), units_(units), age_(age) {}

void WriteBatch::BeginUnit() {
  if (transaction_ || connection_.InTransaction()) return;
  transaction_.emplace(connection_);
  units_in_transaction_ = 0;
  began_ = std::chrono::steady_clock::now();
}

void WriteBatch::EndUnit() {
  if (!transaction_) return;
  ++units_in_transaction_;
  if (units_in_transaction_ >= units_ || std::chrono::steady_clock::now() - began_ >= age_) {
    Commit();
  }
}

void WriteBatch::Commit() {
  if (!transaction_) return;
  transaction_->Commit();
  transaction_.reset();
}

}  // namespace emc::db
