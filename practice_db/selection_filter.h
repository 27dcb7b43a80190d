// The xBase conditions that a selection item adds to its data set's filter.
//
// Item values come from the person (the "Data Selection Questions" dialog),
// so they are outside input to a filter text. A value must never change what
// the filter does, only what it compares with:
//   - a quoted value is put in double quotes, or in single quotes when it
//     holds a double quote; the filter language has no escape, so a value
//     holding both kinds of quote is refused;
//   - a value that goes in without quotes (a number) must be a number, and a
//     logical value must be one of the words that name .T. or .F.;
//   - a date value must be a date.
// Refused values raise SelectionValueError with a text for the person.

#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "practice_db/report_question.h"

namespace emc::db {

class SelectionValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why `value` cannot stand in a condition of an item of `type`, or nothing
// when it can. An empty value is always acceptable (it sets no limit).
std::optional<std::string> SelectionValueProblem(QuestionValueType type,
                                                 std::string_view value);

// `value` padded with blanks to `pad_to` characters and quoted for a filter
// text. Throws SelectionValueError when it holds both kinds of quote.
std::string QuotedFilterLiteral(std::string_view value, std::size_t pad_to);

// The conditions of one item, in the order they join the filter: for a range
// item the lower bound, then the upper, each only when its value is not
// empty; for a single item one condition when FromValue is not empty.
// `text_size` is the size of the tested field when it is a text field (quoted
// values are padded to it), else 0. Throws SelectionValueError for a value
// that SelectionValueProblem refuses.
std::vector<std::string> QuestionConditions(const TReportQuestion& item,
                                            std::size_t text_size);

}  // namespace emc::db
