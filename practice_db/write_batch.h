// The writes of a long walk gathered into a few transactions instead of one
// each: a transaction opens as the first unit of writes begins and commits
// at the end of the unit that fills it (`units` units) or finds it old
// (`age`). Other workstations' writes wait for one batch, never for the
// whole walk, and the disk is forced once a batch rather than once a unit.
//
// A unit is whole in the database or not at all: a unit's writes are never
// committed apart. When the batch is left without Commit (an error), what
// its open transaction holds is rolled back; batches committed before stay.
// Inside a transaction of the caller, the units are part of that one and the
// batch commits nothing.
//
//   WriteBatch batch(connection, 100, std::chrono::milliseconds(250));
//   for (...) { batch.BeginUnit(); ...writes...; batch.EndUnit(); }
//   batch.Commit();

#pragma once

#include <chrono>
#include <optional>

#include "engine/engine.h"
#include "practice_db/write_transaction.h"

namespace emc::db {

class WriteBatch {
 public:
  WriteBatch(Connection& connection, int units, std::chrono::milliseconds age);
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  void BeginUnit();
  void EndUnit();
  // Commits the open transaction, if any.
  void Commit();

 private:
  Connection& connection_;
  const int units_;
  const std::chrono::milliseconds age_;
  std::optional<WriteTransaction> transaction_;
  int units_in_transaction_ = 0;
  std::chrono::steady_clock::time_point began_;
};

}  // namespace emc::db
