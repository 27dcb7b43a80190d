// What a table is made of: field types, field, index and table definitions,
// and the value a field holds.
//
// The types are those of the practice's tables, not of the database that
// stores them: a text field is a fixed-length character field whatever the
// store does with trailing blanks, and a value is one of a few plain C++
// types. A store that types its columns strictly (PostgreSQL, say) maps each
// FieldType to one column type; nothing here assumes SQLite's loose typing.

#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/datetime.h"

namespace emc::db {

enum class FieldType {
  kText,      // fixed-length character field of `size` characters
  kInteger,   // 32-bit signed
  kSmallInt,  // 16-bit signed
  kAutoInc,   // 32-bit, assigned by the engine on append
  kLogical,
  kDate,
  kDateTime,
  kFloat,     // 64-bit
  kMoney,
  kBcd,       // exact decimal
  kMemo,      // text of any length
  kBlob,      // bytes of any length
};

struct FieldDef {
  std::string name;  // stored exactly as written: blanks, "#" and "/" included
  FieldType type = FieldType::kText;
  int size = 0;      // characters, for kText; 0 otherwise
};

struct IndexDef {
  std::string name;     // e.g. "IDXRECEIVER1PROVIDER"; matched without regard to case
  std::string key;      // field names joined by ";", e.g. "EMC RECEIVER 1;PROVIDER"
  bool unique = false;
};

struct TableDef {
  std::string name;     // e.g. "qzcla"; a trailing ".adt" is dropped
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;
};

// A field's value. std::monostate is null (an empty field). Memo and blob
// values are strings.
using Value = std::variant<std::monostate, std::int64_t, double, std::string,
                           bool, base::Date, base::DateTime>;

}  // namespace emc::db
