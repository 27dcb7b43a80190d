// A selection item of a claim run: one condition on one field of one data
// set, which the person may narrow in the "Data Selection Questions" dialog
// before it becomes part of that data set's filter text.
//
// The values are kept as the person typed them (dates as "m/d/yyyy"); the
// claim selection turns them into xBase conditions, and the dialog shows and
// checks them. Both use the helpers below so that the dialog, its scripted
// twin and the filter builder agree on what a value means.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/datetime.h"

namespace emc::db {

class Table;

// The kind of value an item holds; the numbers are those the practice
// program stores for them.
enum class QuestionValueType : int {
  kText = 0,
  kDate = 1,
  kNumber = 2,
  kLogical = 3,
};

struct TReportQuestion {
  bool Ask = false;       // shown in the dialog, where the person may change it
  bool Range = false;     // FromValue is the lower bound, ToValue the upper
  bool NotEqual = false;  // a single-value item tests inequality
  std::string FromValue;  // at most kQuestionValueSize characters
  std::string ToValue;    // at most kQuestionValueSize characters
  Table* Target = nullptr;  // the data set whose filter receives the condition
  std::string FieldName;  // at most kQuestionFieldNameSize characters
  QuestionValueType ValueType = QuestionValueType::kText;
};

inline constexpr std::size_t kQuestionValueSize = 30;
inline constexpr std::size_t kQuestionFieldNameSize = 50;

// `day` written "m/d/yyyy" (no leading zeros), the form the practice program
// uses for the values of selection items and for xBase CtoD().
std::string DateMDY(const base::Date& day);

// The word "TODAY" (any letter case) stands for the current day in item
// values; every other value is returned unchanged.
std::string ExpandToday(std::string_view value, const base::Date& today);

// `value` cut to the size an item value can hold.
std::string CutToValueSize(std::string_view value);

}  // namespace emc::db
