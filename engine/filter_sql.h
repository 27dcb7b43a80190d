// A parsed filter turned into an SQL condition with bound values.
//
// Meanings, so that a filter agrees with what the fields read:
//   - An empty field compares as the smallest value of its kind: "" for text
//     and dates, 0 for numbers, false for logicals. So `Provider <> "X"` and
//     `Date Created <= CtoD("1/1/2026")` hold for empty fields, and a logical
//     field that was never set matches `= .F.`.
//   - A null literal ("", '', CtoD(""), or a text of blanks) is that smallest
//     value too: `X = ""` holds exactly for an empty field, `X <> ""` for a
//     non-empty one, `X >= ""` always and `X < ""` never.
//   - Text literals are compared without their trailing blanks, byte by byte
//     (letter case counts).
//   - A text literal compared with a date or date-time field is read as a
//     date ("01/01/1901") or date-time ("11/12/2026 10:31:00"); with a number
//     or logical field as a number or logical. One that does not read so is
//     kErrBadFilter naming the place.
// Values are bound as "?N" parameters numbered from 1; nothing from the
// filter text becomes SQL text but field names, quoted.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_fields.h"
#include "engine/filter_parser.h"

namespace emc::db {

struct FilterSql {
  std::string sql;            // a condition, "" for no filter
  std::vector<Value> params;  // for ?1, ?2, ...
};

// `text` and `table_name` are for messages.
FilterSql FilterToSql(const FilterNode& root, const std::vector<FieldDef>& fields,
                      std::string_view text, std::string_view table_name);

// Parses and converts in one step; an empty text gives an empty FilterSql.
FilterSql CompileFilter(std::string_view text, const std::vector<FieldDef>& fields,
                        std::string_view table_name);

}  // namespace emc::db
