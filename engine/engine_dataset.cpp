// DataSet and Field: the current record of a table or query, read and
// written field by field with conversions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "engine/engine.h"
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

struct DataSet::Names {
  std::unordered_map<std::string, int, CaseFoldedHash, CaseFoldedEqual> by_name;
  std::array<int, kRecentNameSlots> recent;
  Names() { recent.fill(-1); }
};

DataSet::DataSet() = default;
DataSet::~DataSet() = default;

void DataSet::SetFieldDefs(std::vector<FieldDef> defs) {
  // The stored fields come first; calculated fields declared before (for
  // example before the data set was opened) keep their place after them.
  std::vector<FieldDef> calculated_defs(defs_.begin() + stored_field_count_, defs_.end());
  stored_field_count_ = static_cast<int>(defs.size());
  defs_ = std::move(defs);
  defs_.insert(defs_.end(), calculated_defs.begin(), calculated_defs.end());
  record_.assign(defs_.size(), Value{});
  names_ = std::make_unique<Names>();
  for (size_t i = 0; i < defs_.size(); ++i) {
    names_->by_name.emplace(defs_[i].name, static_cast<int>(i));
  }
}

void DataSet::AddCalculatedField(FieldDef def, std::function<Value(DataSet&)> compute) {
  if (!names_) names_ = std::make_unique<Names>();
  names_->by_name.emplace(def.name, static_cast<int>(defs_.size()));
  defs_.push_back(std::move(def));
  record_.resize(defs_.size());
  calculated_.push_back(std::move(compute));
  if (active()) RecomputeCalculated();
}

void DataSet::RecomputeCalculated() {
  for (size_t i = 0; i < calculated_.size(); ++i) {
    const size_t position = stored_field_count_ + i;
    record_[position] = ToFieldValue(defs_[position], calculated_[i](*this)).value_or(Value{});
  }
}

int DataSet::FieldIndex(std::string_view name) const {
  if (!names_) return -1;
  int& recent = names_->recent[RecentNameSlot(name)];
  if (recent >= 0 && CaseFoldedEqual()(defs_[recent].name, name)) return recent;
  auto it = names_->by_name.find(name);
  if (it == names_->by_name.end()) return -1;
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
  if (!active()) {
    throw EngineError(kErrNotActive, 0,
                      "Field \"" + defs_[index].name + "\" read while " + DisplayName() +
                          " is closed");
  }
  return record_[index];
}

void DataSet::Set(int index, Value v) {
  if (state_ != DataSetState::kEdit && state_ != DataSetState::kInsert) {
    throw EngineError(kErrWrongState, 0,
                      "Field \"" + defs_[index].name + "\" set while " + DisplayName() +
                          " is not in edit or insert mode");
  }
  record_[index] = std::move(v);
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

const FieldDef& Field::def() const { return data_set_->defs_[index_]; }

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
