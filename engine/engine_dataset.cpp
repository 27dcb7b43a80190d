// DataSet and Field: the current record of a table or query, read and
// written field by field with conversions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/dataset_record.h"
#include "engine/engine_dataset.h"
#include "engine/engine_error.h"
#include "engine/engine_value.h"

namespace emc::db {

namespace {

// Field names compared without regard to ASCII letter case. The program
// reads fields by name on every record, so a look-up must neither allocate
// nor copy the name it is given.
unsigned char FoldCase(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Hashes eight characters at a time. Setting bit 5 of every byte makes
// capitals and small letters alike (and a few other characters too, which
// only makes them share a bucket).
struct CaseFoldedHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    constexpr std::uint64_t kSmall = 0x2020202020202020ull;
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, name.data() + i, 8);
      hash = (hash ^ (chunk | kSmall)) * kMix;
      hash ^= hash >> 29;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, name.data() + i, name.size() - i);
    hash = (hash ^ (tail | kSmall)) * kMix;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
};

struct CaseFoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    if (std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
  }
};

// Field positions by the address of the names asked for: the program asks
// for its fields with the same literals over and over. A slot only says
// where to look; the field's own name confirms it.
constexpr std::size_t kRecentNameSlots = 128;

std::size_t RecentNameSlot(std::string_view name) {
  const auto address = reinterpret_cast<std::uintptr_t>(name.data());
  return ((address >> 3) ^ (address >> 11) ^ name.size()) % kRecentNameSlots;
}

}  // namespace

struct DataSet::Record::Names {
  std::unordered_map<std::string, int, CaseFoldedHash, CaseFoldedEqual> by_name;
  std::array<int, kRecentNameSlots> recent;
  Names() { recent.fill(-1); }
};

DataSet::Record::Record() = default;
DataSet::Record::~Record() = default;

DataSet::DataSet() : record_(std::make_unique<Record>()) {}
DataSet::~DataSet() = default;

DataSetState DataSet::state() const { return record_->state; }
bool DataSet::Eof() const { return record_->eof; }
const std::vector<FieldDef>& DataSet::fields() const { return record_->fields; }

void DataSet::SetFieldDefs(std::vector<FieldDef> defs) {
  // The stored fields come first; calculated fields declared before (for
  // example before the data set was opened) keep their place after them.
  Record& r = *record_;
  std::vector<FieldDef> calculated_defs(r.fields.begin() + r.stored_field_count, r.fields.end());
  r.stored_field_count = static_cast<int>(defs.size());
  r.fields = std::move(defs);
  r.fields.insert(r.fields.end(), calculated_defs.begin(), calculated_defs.end());
  r.values.assign(r.fields.size(), Value{});
  r.names = std::make_unique<Record::Names>();
  for (size_t i = 0; i < r.fields.size(); ++i) {
    r.names->by_name.emplace(r.fields[i].name, static_cast<int>(i));
  }
}

void DataSet::AddCalculatedField(FieldDef def, std::function<Value(DataSet&)> compute) {
  Record& r = *record_;
  if (!r.names) r.names = std::make_unique<Record::Names>();
  r.names->by_name.emplace(def.name, static_cast<int>(r.fields.size()));
  r.fields.push_back(std::move(def));
  r.values.resize(r.fields.size());
  r.calculated.push_back(std::move(compute));
  if (active()) MarkCalculatedDue();
}

void DataSet::MarkCalculatedDue() { record_->calculated_due = !record_->calculated.empty(); }

void DataSet::ComputeCalculated() {
  Record& r = *record_;
  r.calculated_due = false;  // a calculated field that reads another gets it as it stands
  for (size_t i = 0; i < r.calculated.size(); ++i) {
    const size_t position = r.stored_field_count + i;
    r.values[position] =
        ToFieldValue(r.fields[position], r.calculated[i](*this)).value_or(Value{});
  }
}

int DataSet::FieldIndex(std::string_view name) const {
  const Record& r = *record_;
  if (!r.names) return -1;
  int& recent = r.names->recent[RecentNameSlot(name)];
  if (recent >= 0 && CaseFoldedEqual()(r.fields[recent].name, name)) return recent;
  auto it = r.names->by_name.find(name);
  if (it == r.names->by_name.end()) return -1;
  recent = it->second;
  return recent;
}

bool DataSet::HasField(std::string_view name) const { return FieldIndex(name) >= 0; }

Field DataSet::FieldByName(std::string_view name) {
  int index = FieldIndex(name);
  if (index < 0) {
    throw EngineError(kErrUnknownField, 0,
                      "Field \"" + std::string(name) + "\" not found in " + DisplayName());
  }
  return Field(this, index);
}

const Value& DataSet::Get(int index) {
  if (record_->state == DataSetState::kInactive) {
    throw EngineError(kErrNotActive, 0,
                      "Field \"" + record_->fields[index].name + "\" read while " +
                          DisplayName() + " is closed");
  }
  if (record_->calculated_due && index >= record_->stored_field_count) ComputeCalculated();
  return record_->values[index];
}

void DataSet::Set(int index, Value v) {
  const DataSetState state = record_->state;
  if (state != DataSetState::kEdit && state != DataSetState::kInsert) {
    throw EngineError(kErrWrongState, 0,
                      "Field \"" + record_->fields[index].name + "\" set while " +
                          DisplayName() + " is not in edit or insert mode");
  }
  // The calculated fields are those of the record before this change.
  if (record_->calculated_due) ComputeCalculated();
  record_->values[index] = std::move(v);
}

// ---------------------------------------------------------------------------
// Field

namespace {

[[noreturn]] void ThrowMismatch(const FieldDef& def, std::string_view what) {
  throw EngineError(kErrTypeMismatch, 0, "Field \"" + def.name + "\" " + std::string(what));
}

const char* TypeName(FieldType type) {
  switch (type) {
    case FieldType::kText: return "text";
    case FieldType::kInteger: return "integer";
    case FieldType::kSmallInt: return "small integer";
    case FieldType::kAutoInc: return "auto-increment";
    case FieldType::kLogical: return "logical";
    case FieldType::kDate: return "date";
    case FieldType::kDateTime: return "date-time";
    case FieldType::kFloat: return "float";
    case FieldType::kMoney: return "money";
    case FieldType::kBcd: return "BCD";
    case FieldType::kMemo: return "memo";
    case FieldType::kBlob: return "blob";
  }
  return "field";
}

// A reading conversion, or kErrTypeMismatch naming the field and the kind.
template <typename T>
T Checked(const FieldDef& def, std::optional<T> v, const char* kind) {
  if (!v) ThrowMismatch(def, std::string("(") + TypeName(def.type) + ") cannot be read as " + kind);
  return *v;
}

}  // namespace

const FieldDef& Field::def() const { return data_set_->record_->fields[index_]; }

bool Field::IsNull() const {
  return std::holds_alternative<std::monostate>(data_set_->Get(index_));
}

std::string Field::AsString() const { return ValueToText(data_set_->Get(index_)); }

std::int64_t Field::AsInteger() const {
  return Checked(def(), ValueToInteger(data_set_->Get(index_)), "an integer");
}

double Field::AsFloat() const {
  return Checked(def(), ValueToFloat(data_set_->Get(index_)), "a number");
}

bool Field::AsBoolean() const {
  return Checked(def(), ValueToBoolean(data_set_->Get(index_)), "a logical");
}

base::Date Field::AsDate() const {
  return Checked(def(), ValueToDate(data_set_->Get(index_)), "a date");
}

base::DateTime Field::AsDateTime() const {
  return Checked(def(), ValueToDateTime(data_set_->Get(index_)), "a date-time");
}

Value Field::AsValue() const { return data_set_->Get(index_); }

void Field::SetValue(const Value& v) {
  std::optional<Value> converted = ToFieldValue(def(), v);
  if (!converted) {
    std::string shown = ValueToText(v);
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    ThrowMismatch(def(), std::string("(") + TypeName(def().type) + ") cannot take the value \"" +
                             shown + "\"");
  }
  data_set_->Set(index_, std::move(*converted));
}

void Field::SetString(std::string_view text) { SetValue(Value{std::string(text)}); }
void Field::SetInteger(std::int64_t v) { SetValue(Value{v}); }
void Field::SetFloat(double v) { SetValue(Value{v}); }
void Field::SetBoolean(bool v) { SetValue(Value{v}); }
void Field::SetDate(base::Date v) { SetValue(v.empty() ? Value{} : Value{v}); }
void Field::SetDateTime(base::DateTime v) { SetValue(v.empty() ? Value{} : Value{v}); }
void Field::Clear() { SetValue(Value{}); }

void Field::Assign(const Field& source) { SetValue(source.AsValue()); }

}  // namespace emc::db
