// One write transaction of a connection as a scope: it begins with the
// object and is rolled back when the scope is left without Commit, as when
// an error propagates. The rollback never hides that error: when the
// database has already undone the transaction itself (SQLite does so on a
// full disk), there is nothing left to roll back and nothing is reported.

#pragma once

#include "engine/engine.h"

namespace emc::db {

class WriteTransaction {
 public:
  explicit WriteTransaction(Connection& connection);
  ~WriteTransaction();
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;

  void Commit();

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace emc::db
