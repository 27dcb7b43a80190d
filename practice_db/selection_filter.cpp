#include "practice_db/selection_filter.h"

#include <cctype>

#include "base/ascii_text.h"

namespace emc::db {

namespace {

using base::EqualsIgnoringCase;

// A plain decimal number: optional sign, digits, at most one point. Nothing
// else may reach a filter text unquoted.
bool IsPlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// The xBase constant for a logical item's value, or "" when it names none.
std::string_view LogicalConstant(std::string_view value) {
  if (EqualsIgnoringCase(value, "Yes") || EqualsIgnoringCase(value, "True")) return ".T.";
  if (EqualsIgnoringCase(value, "No") || EqualsIgnoringCase(value, "False")) return ".F.";
  return "";
}

std::string Refused(std::string_view value, std::string_view why) {
  return "The selection value " + std::string(value) + " " + std::string(why);
}

void CheckValue(QuestionValueType type, std::string_view value) {
  if (auto problem = SelectionValueProblem(type, value)) {
    throw SelectionValueError(*problem);
  }
}

}  // namespace

std::optional<std::string> SelectionValueProblem(QuestionValueType type,
                                                 std::string_view value) {
  if (value.empty()) return std::nullopt;
  if (value.find('"') != std::string_view::npos &&
      value.find('\'') != std::string_view::npos) {
    return Refused(value, "cannot be used: it holds both kinds of quotation mark.");
  }
  switch (type) {
    case QuestionValueType::kDate:
      if (!base::DateTime::Parse(value)) return Refused(value, "is not a date.");
      break;
    case QuestionValueType::kNumber:
      if (!IsPlainNumber(value)) return Refused(value, "is not a number.");
      break;
    case QuestionValueType::kLogical:
      if (LogicalConstant(value).empty()) {
        return Refused(value, "is not one of Yes, No, True and False.");
      }
      break;
    case QuestionValueType::kText:
      break;
  }
  return std::nullopt;
}

std::string QuotedFilterLiteral(std::string_view value, std::size_t pad_to) {
  std::string padded(value);
  if (padded.size() < pad_to) padded.append(pad_to - padded.size(), ' ');
  const bool has_double = value.find('"') != std::string_view::npos;
  if (has_double && value.find('\'') != std::string_view::npos) {
    throw SelectionValueError(
        Refused(value, "cannot be used: it holds both kinds of quotation mark."));
  }
  const char quote = has_double ? '\'' : '"';
  return quote + padded + quote;
}

std::vector<std::string> QuestionConditions(const TReportQuestion& item,
                                            std::size_t text_size) {
  std::vector<std::string> conditions;
  CheckValue(item.ValueType, item.FromValue);
  if (item.Range) {
    CheckValue(item.ValueType, item.ToValue);
    const bool date_created = item.FieldName == "Date Created";
    auto bound = [&](std::string_view op, const std::string& value) {
      std::string condition = item.FieldName + " " + std::string(op) + " ";
      if (date_created) {
        condition += "CtoD(" + QuotedFilterLiteral(value, 0) + ")";
      } else if (item.ValueType == QuestionValueType::kNumber) {
        condition += value;
      } else {
        condition += QuotedFilterLiteral(value, text_size);
      }
      return condition;
    };
    if (!item.FromValue.empty()) conditions.push_back(bound(">=", item.FromValue));
    if (!item.ToValue.empty()) conditions.push_back(bound("<=", item.ToValue));
    return conditions;
  }
  if (item.FromValue.empty()) return conditions;
  std::string condition = item.FieldName + (item.NotEqual ? " <> " : " = ");
  if (item.ValueType == QuestionValueType::kLogical) {
    condition += LogicalConstant(item.FromValue);
  } else {
    condition += QuotedFilterLiteral(item.FromValue, text_size);
  }
  conditions.push_back(std::move(condition));
  return conditions;
}

}  // namespace emc::db
