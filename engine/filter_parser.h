// The xBase filter language of Table::SetFilter, parsed into a tree.
//
//   filter     := or
//   or         := and { ("OR" | ".OR.") and }
//   and        := not { ("AND" | ".AND.") not }
//   not        := ("NOT" | ".NOT." | "!") not | primary
//   primary    := "(" or ")" | operand [ compare operand ]
//   compare    := "=" | "==" | "<>" | "!=" | "#" | "<" | "<=" | ">" | ">="
//   operand    := field | [field] | "text" | 'text' | number | .T. | .F.
//                 | CtoD("m/d/yyyy")
//
// Field names are written without quotes and may contain blanks, "#" and
// "/" ("Insurance Carrier #1", "Date Created"): at an operand, the longest
// field name of the table that the text starts with (in any letter case) and
// that ends at a blank, an operator or a parenthesis is taken. A bracketed
// name is taken whole. An operand alone stands for "is true" and must be a
// logical field (or .T./.F.).
//
// The empty literals "" and '' and CtoD("") are null: the tree says so, and
// filter_sql.h gives null its meaning.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_fields.h"

namespace emc::db {

enum class CompareOp { kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

struct FilterOperand {
  enum class Kind { kField, kText, kNumber, kLogical, kDate, kNull };
  Kind kind = Kind::kNull;
  int field = -1;        // kField: position in the field list
  std::string text;      // kText: as written; kNumber: as written
  double number = 0;     // kNumber
  bool logical = false;  // kLogical
  base::Date date;             // kDate
  size_t position = 0;   // where the operand starts in the filter text
};

struct FilterNode {
  enum class Kind { kAnd, kOr, kNot, kCompare, kIsTrue };
  Kind kind = Kind::kCompare;
  CompareOp op = CompareOp::kEqual;
  FilterOperand left, right;  // kCompare: both; kIsTrue: left
  std::unique_ptr<FilterNode> a, b;  // kAnd, kOr: both; kNot: a
};

// The tree of `text` over `fields`, or nullptr for an empty text. An unknown
// field or a malformed text is kErrBadFilter; its message names the field or
// the position (from 1) and the text there. `table_name` goes into messages.
std::unique_ptr<FilterNode> ParseFilter(std::string_view text, const std::vector<FieldDef>& fields,
                                        std::string_view table_name);

// "at position 12 (\"= AND ...\")": the place in a filter text for messages.
std::string FilterPlace(std::string_view text, size_t position);

}  // namespace emc::db
