// The inside of a DataSet: its state and its current record, which Table
// and Query move and fill and Field reads and writes. Only the engine's own
// files include this.

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/engine_dataset.h"
#include "engine/engine_fields.h"

namespace emc::db {

struct DataSet::Record {
  Record();
  ~Record();

  DataSetState state = DataSetState::kInactive;
  bool eof = true;
  std::vector<FieldDef> fields;  // stored fields, then calculated ones
  std::vector<Value> values;     // the current record, same order
  int stored_field_count = 0;
  std::vector<std::function<Value(DataSet&)>> calculated;
  // The calculated fields wait to be computed for the current record: a
  // walk passes most records without reading one.
  bool calculated_due = false;

  // Field positions by name, case-insensitive (engine_dataset.cpp).
  struct Names;
  std::unique_ptr<Names> names;
};

}  // namespace emc::db
