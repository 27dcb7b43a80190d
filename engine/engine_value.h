// Field values in their canonical form, and the conversions between them.
//
// A record holds each field's value in one form per type, so that readers
// and writers never have to guess:
//   text, memo, blob            std::string (text: without trailing blanks,
//                               at most `size` characters)
//   integer, small integer,
//   auto-increment              std::int64_t (within the type's range)
//   logical                     bool
//   date                        Date
//   date-time                   DateTime
//   float, money, BCD           double (money and BCD to four decimals)
//   any empty value             std::monostate (empty text and the empty
//                               date are null too)
//
// Conversions that make no sense (a date from "abc", a logical from a date)
// give nullopt; the callers turn that into kErrTypeMismatch.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_fields.h"

namespace emc::db {

// `v` in the canonical form of a field of `def`.
std::optional<Value> ToFieldValue(const FieldDef& def, const Value& v);

// Readers, from a canonical value (or any value). Null reads as "", 0,
// false or the empty date.
std::string ValueToText(const Value& v);
std::optional<std::int64_t> ValueToInteger(const Value& v);
std::optional<double> ValueToFloat(const Value& v);
std::optional<bool> ValueToBoolean(const Value& v);
std::optional<base::Date> ValueToDate(const Value& v);
std::optional<base::DateTime> ValueToDateTime(const Value& v);

// Text forms.
std::string FormatNumber(double v);  // shortest exact form: "12.5", "100"
std::optional<double> ParseNumber(std::string_view text);
std::optional<std::int64_t> ParseInteger(std::string_view text);
// "True"/"T"/"Yes"/"Y"/".T." and "False"/"F"/"No"/"N"/".F.", any case.
std::optional<bool> ParseLogical(std::string_view text);

std::string_view TrimRight(std::string_view s);
std::string_view Trim(std::string_view s);
std::string ToLower(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

bool IsNumberType(FieldType type);  // integer kinds, float, money, BCD
bool IsTextType(FieldType type);    // text, memo, blob

}  // namespace emc::db
