#include "practice_db/selection_question_rows.h"

#include <algorithm>
#include <cstdlib>

#include "base/ascii_text.h"
#include "engine/engine.h"
#include "practice_db/selection_filter.h"

namespace emc::db {

namespace {

// "qzcla.adt" -> "QZCLA": the table part of a lookup pair.
std::string TableKey(std::string_view table_file) {
  std::string key = base::UpperCaseAscii(table_file);
  if (key.size() > 4 && key.ends_with(".ADT")) key.resize(key.size() - 4);
  return key;
}

struct LookupPair {
  std::string_view pair;  // upper-case table name, ".", field name
  LookupList list;
};

const std::vector<LookupPair>& LookupPairs() {
  static const LookupList kCarriers{
      "qzINS.adt", "PRIMARY", "Code", {{"Code", 8}, {"Name", 30}, {"Type", 10}}};
  static const std::vector<LookupPair> kPairs = {
      {"QZECR.Code", {"qzECR.adt", "PRIMARY", "Code", {{"Code", 8}, {"Name", 20}}}},
      {"QZCLA.Chart Number",
       {"qzPAT.adt", "PRIMARY", "Chart Number",
        {{"Chart Number", 10}, {"Last Name", 14}, {"First Name", 10}, {"Date of Birth", 9}}}},
      {"QZCLA.Billing Code",
       {"qzBCO.adt", "", "Code", {{"Code", 5}, {"Description", 30}}}},
      {"QZCLA.Provider",
       {"qzPHY.adt", "PRIMARY", "Code",
        {{"Code", 8}, {"Last Name", 14}, {"First Name", 10}, {"Credentials", 6}}}},
      {"QZCLA.Insurance Carrier 1", kCarriers},
      {"QZCLA.Insurance Carrier 2", kCarriers},
  };
  return kPairs;
}

// Whether a filled range runs backwards. Both ends have passed
// SelectionValueProblem, so dates and numbers parse.
bool BeginsAfterEnd(QuestionValueType type, const std::string& from, const std::string& to) {
  switch (type) {
    case QuestionValueType::kDate:
      return *base::DateTime::Parse(from) > *base::DateTime::Parse(to);
    case QuestionValueType::kNumber:
      return std::strtod(from.c_str(), nullptr) > std::strtod(to.c_str(), nullptr);
    case QuestionValueType::kText:
    case QuestionValueType::kLogical:
      break;
  }
  return from > to;
}

}  // namespace

int SelectionDialogHeight(std::size_t row_count) {
  constexpr std::size_t kMostFittedRows = 15;
  return 70 + kRowPitch * static_cast<int>(std::min(row_count, kMostFittedRows));
}

const LookupList* LookupListFor(std::string_view table_file, std::string_view field_name) {
  const std::string pair = TableKey(table_file) + "." + std::string(field_name);
  for (const LookupPair& candidate : LookupPairs()) {
    if (base::EqualsIgnoringCase(candidate.pair, pair)) return &candidate.list;
  }
  return nullptr;
}

std::vector<QuestionRow> BuildQuestionRows(const std::vector<TReportQuestion>& items,
                                           const base::Date& today) {
  std::vector<QuestionRow> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TReportQuestion& item = items[i];
    if (!item.Ask) continue;
    QuestionRow row;
    row.item = i;
    row.top = kFirstRowTop + kRowPitch * static_cast<int>(rows.size());
    row.range = item.Range;
    if (item.ValueType == QuestionValueType::kDate) {
      row.control = QuestionControl::kDateBox;
    } else if (item.Target != nullptr &&
               (row.lookup = LookupListFor(item.Target->table_name(), item.FieldName))) {
      row.control = QuestionControl::kLookupList;
    }
    if (item.Range) {
      row.label = item.FieldName + " Range:";
    } else {
      row.label = item.FieldName + (item.NotEqual ? " Does Not Match:" : " Match:");
    }
    row.from_value = ExpandToday(item.FromValue, today);
    if (item.Range) row.to_value = ExpandToday(item.ToValue, today);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<AnswerProblem> CheckAnswers(const std::vector<TReportQuestion>& items,
                                          const std::vector<QuestionRow>& rows,
                                          const std::vector<RowAnswer>& answers) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const QuestionValueType type = items[rows[r].item].ValueType;
    const RowAnswer& answer = answers[r];
    if (auto problem = SelectionValueProblem(type, answer.from)) {
      return AnswerProblem{r, false, *problem};
    }
    if (!rows[r].range) continue;
    if (auto problem = SelectionValueProblem(type, answer.to)) {
      return AnswerProblem{r, true, *problem};
    }
    if (!answer.from.empty() && !answer.to.empty() &&
        BeginsAfterEnd(type, answer.from, answer.to)) {
      return AnswerProblem{r, false, std::string(kRangeOrderError)};
    }
  }
  return std::nullopt;
}

void WriteAnswers(const std::vector<QuestionRow>& rows, const std::vector<RowAnswer>& answers,
                  std::vector<TReportQuestion>& items) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    TReportQuestion& item = items[rows[r].item];
    item.FromValue = CutToValueSize(answers[r].from);
    if (rows[r].range) item.ToValue = CutToValueSize(answers[r].to);
  }
}

}  // namespace emc::db
