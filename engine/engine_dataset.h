// A data set: a current record and its fields, read and written by name.
// Table and Query are its two kinds; code that only reads a record takes a
// DataSet& and does not care which.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "engine/engine_fields.h"

namespace emc::db {

class DataSet;

// A field of the current record of a data set, by name. Cheap to copy; valid
// while its data set lives.
//
// Reading converts: AsString gives dates as "mm/dd/yyyy", date-times as
// "mm/dd/yyyy hh:nn:ss", logicals as "True"/"False", numbers in their
// shortest exact form ("12.5", "100"), null as "" (a logical that was never
// set too). Reading a number from an empty field gives 0, a logical gives
// false, a date the empty date. AsInteger rounds half to even; AsFloat of a
// date gives its serial day. Money and BCD values keep four decimals.
//
// Writing converts too: SetString parses the text for a date, number or
// logical field ("True"/"T"/"Yes"/"Y" and "False"/"F"/"No"/"N", any case);
// a text that does not parse is kErrTypeMismatch and changes nothing. A text
// longer than a text field's size is cut to the size. Writing needs the data
// set in Edit or Insert state.
class Field {
 public:
  const FieldDef& def() const;
  const std::string& name() const { return def().name; }

  bool IsNull() const;
  std::string AsString() const;
  std::int64_t AsInteger() const;
  double AsFloat() const;
  bool AsBoolean() const;
  base::Date AsDate() const;
  base::DateTime AsDateTime() const;
  Value AsValue() const;

  void SetString(std::string_view text);
  void SetInteger(std::int64_t v);
  void SetFloat(double v);
  void SetBoolean(bool v);
  void SetDate(base::Date v);
  void SetDateTime(base::DateTime v);
  void SetValue(const Value& v);
  void Clear();

  // Copies another field's value (of any data set) into this field.
  void Assign(const Field& source);

 private:
  friend class DataSet;
  Field(DataSet* data_set, int index) : data_set_(data_set), index_(index) {}
  DataSet* data_set_;
  int index_;
};

enum class DataSetState { kInactive, kBrowse, kEdit, kInsert };

// What Table and Query share: a current record and its fields.
class DataSet {
 public:
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  virtual void Open() = 0;
  virtual void Close() = 0;
  bool active() const { return state() != DataSetState::kInactive; }
  DataSetState state() const;

  virtual void First() = 0;
  virtual void Next() = 0;
  // True when the cursor has passed the last record (or there is none).
  bool Eof() const;
  // True when the data set, under its range and filter, has no record.
  virtual bool IsEmpty() = 0;

  // Field by name, without regard to case. Unknown name: kErrUnknownField
  // naming the field and the table.
  Field FieldByName(std::string_view name);
  bool HasField(std::string_view name) const;
  const std::vector<FieldDef>& fields() const;

  // Calculated fields: computed from the record each time the cursor lands
  // on a record. They read like other fields and are never stored.
  void AddCalculatedField(FieldDef def,
                          std::function<Value(DataSet&)> compute);

 protected:
  friend class Field;
  DataSet();

  // The state, the field definitions and the values of the current record,
  // which the kinds of data set move and fill (dataset_record.h).
  struct Record;
  Record& record() { return *record_; }
  const Record& record() const { return *record_; }

  // Hooks for Field.
  virtual const Value& Get(int index);
  virtual void Set(int index, Value v);

  void SetFieldDefs(std::vector<FieldDef> defs);
  // After the current record changed for another: the calculated fields
  // follow it, computed when one is next read or a field is set.
  void MarkCalculatedDue();
  int FieldIndex(std::string_view name) const;  // -1 when missing
  virtual std::string DisplayName() const = 0;

 private:
  void ComputeCalculated();

  std::unique_ptr<Record> record_;
};

}  // namespace emc::db
