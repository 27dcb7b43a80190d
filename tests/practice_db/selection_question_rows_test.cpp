/*
 * Checks the model behind the selection-question window. BuildQuestionRows makes one row per asked
 * item, with its label, place, control and starting values. LookupListFor maps a table and field
 * to a lookup table. CheckAnswers validates the answers per row before WriteAnswers copies them
 * back into the items through each row's item index. ScriptedSelectionQuestions runs the same
 * sequence through a scripted user interface and a fixed clock, so tests can answer by field name,
 * cancel, or inspect the error that is shown.
 */
#include "practice_db/selection_question_rows.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "tests/support/case_name.h"

namespace emc::db {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// A fixed date, so that "TODAY" always expands to "3/5/2024".
const base::Date kToday{2024, 3, 5};

// Gives the scripted questions the same today as the direct BuildQuestionRows calls.
class FixedClock : public base::Clock {
 public:
  base::DateTime Now() override { return {kToday, 9, 0, 0, 0}; }
};

// Builds one question item. The bounds default to empty, which is how an unanswered item starts.
TReportQuestion Item(std::string field, bool ask, bool range, QuestionValueType type,
                     std::string from = "", std::string to = "") {
  TReportQuestion item;
  item.Ask = ask;
  item.Range = range;
  item.FieldName = std::move(field);
  item.ValueType = type;
  item.FromValue = std::move(from);
  item.ToValue = std::move(to);
  return item;
}

// The asked items of a primary run, with one that is not asked between them.
std::vector<TReportQuestion> RunItems() {
  // Seven items, the second of them not asked. That leaves six rows, and from row 1 onward each
  // row index is one less than its item index.
  return {Item("Code", true, false, QuestionValueType::kText),
          Item("Claim Status 1", false, false, QuestionValueType::kText, "1", "1"),
          Item("Chart Number", true, true, QuestionValueType::kText),
          Item("Date Created", true, true, QuestionValueType::kDate, "", "TODAY"),
          Item("Billing Code", true, true, QuestionValueType::kText),
          Item("Provider", true, false, QuestionValueType::kText),
          Item("Insurance Carrier 1", true, false, QuestionValueType::kText)};
}

TEST(QuestionRowsTest, OneRowPerAskedItemWithItsLabelAndPlace) {
  const std::vector<QuestionRow> rows = BuildQuestionRows(RunItems(), kToday);

  // Six of the seven items are asked.
  ASSERT_THAT(rows, SizeIs(6));
  std::vector<std::string> labels;
  for (const QuestionRow& row : rows) labels.push_back(row.label);
  // Each label is the field name followed by "Range:" for a range item and "Match:" otherwise.
  EXPECT_THAT(labels, ElementsAre("Code Match:", "Chart Number Range:", "Date Created Range:",
                                  "Billing Code Range:", "Provider Match:",
                                  "Insurance Carrier 1 Match:"));
  // row.item indexes into the items. Row 1 points at item 2 because item 1 is skipped.
  EXPECT_EQ(rows[0].item, 0u);
  EXPECT_EQ(rows[1].item, 2u);
  // Rows start at 20 and step by 25: row 1 sits at 45 and row 5 at 20 + 5 × 25 = 145.
  EXPECT_EQ(rows[0].top, 20);
  EXPECT_EQ(rows[1].top, 45);
  EXPECT_EQ(rows[5].top, 145);
  EXPECT_FALSE(rows[0].range);
  EXPECT_TRUE(rows[1].range);
  // A date value type gets a date box.
  EXPECT_EQ(rows[2].control, QuestionControl::kDateBox);
  EXPECT_EQ(rows[1].control, QuestionControl::kTextBox);  // no table: no lookup
  // Six rows give a height of 220. The twenty-row value fixes the height for a long list.
  EXPECT_EQ(SelectionDialogHeight(rows.size()), 220);
  EXPECT_EQ(SelectionDialogHeight(20), 445);
}

// The open lower bound stays empty, and "TODAY" in the upper bound becomes the fixed date.
TEST(QuestionRowsTest, DateRangeShowsAnOpenBeginningAndTodayAsTheEnd) {
  const std::vector<QuestionRow> rows = BuildQuestionRows(RunItems(), kToday);
  EXPECT_EQ(rows[2].from_value, "");
  EXPECT_EQ(rows[2].to_value, "3/5/2024");
}

// NotEqual changes the label's wording to "Does Not Match:".
TEST(QuestionRowsTest, NotEqualItemIsLabelledDoesNotMatch) {
  std::vector<TReportQuestion> items = {Item("Provider", true, false, QuestionValueType::kText)};
  items[0].NotEqual = true;
  EXPECT_EQ(BuildQuestionRows(items, kToday)[0].label, "Provider Does Not Match:");
}

// The table name matches regardless of case and with or without ".adt". A field that has no list,
// or a table that has none for that field, gives nullptr.
TEST(LookupListTest, KnownPairsGetTheirTablesAndColumns) {
  const LookupList* patients = LookupListFor("qzcla.adt", "Chart Number");
  ASSERT_NE(patients, nullptr);
  EXPECT_EQ(patients->table_file, "qzPAT.adt");
  EXPECT_EQ(patients->index, "PRIMARY");
  EXPECT_EQ(patients->value_field, "Chart Number");
  // The patient list shows four columns, the fourth being date of birth at width 9.
  ASSERT_THAT(patients->columns, SizeIs(4));
  EXPECT_EQ(patients->columns[3].field, "Date of Birth");
  EXPECT_EQ(patients->columns[3].width, 9);

  EXPECT_EQ(LookupListFor("QZECR", "Code")->table_file, "qzECR.adt");
  EXPECT_EQ(LookupListFor("qzcla", "Billing Code")->table_file, "qzBCO.adt");
  EXPECT_EQ(LookupListFor("qzcla", "Provider")->table_file, "qzPHY.adt");
  EXPECT_EQ(LookupListFor("qzcla", "Insurance Carrier 2")->table_file, "qzINS.adt");
  EXPECT_EQ(LookupListFor("qzcla", "Date Created"), nullptr);
  EXPECT_EQ(LookupListFor("qztrn", "Provider"), nullptr);
}

// refused says whether CheckAnswers must report the pair as backwards.
struct RangeCase {
  const char* name;
  QuestionValueType type;
  const char* from;
  const char* to;
  bool refused;
};

class RangeCheckTest : public ::testing::TestWithParam<RangeCase> {};

// Uses one range row and one answer pair. A refusal carries kRangeOrderError and points at the
// from control.
TEST_P(RangeCheckTest, RefusesOnlyARangeThatRunsBackwards) {
  const RangeCase& c = GetParam();
  const std::vector<TReportQuestion> items = {Item("Field", true, true, c.type)};
  const std::vector<QuestionRow> rows = BuildQuestionRows(items, kToday);
  const auto problem = CheckAnswers(items, rows, {{c.from, c.to}});
  EXPECT_EQ(problem.has_value(), c.refused);
  if (problem) {
    EXPECT_EQ(problem->message, kRangeOrderError);
    EXPECT_FALSE(problem->in_to_control);
  }
}

// Text is compared case-sensitively, so "a" sorts after "B" and is refused. An empty bound never
// makes a range backwards. Dates are compared as dates: 9/1/2023 comes before 10/1/2023 even
// though the text "9" sorts after "1". Numbers are compared by value, so "9" to "10" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeCheckTest,
    ::testing::Values(RangeCase{"TextBackwards", QuestionValueType::kText, "B", "A", true},
                      RangeCase{"TextSame", QuestionValueType::kText, "A", "A", false},
                      RangeCase{"TextForwards", QuestionValueType::kText, "A", "B", false},
                      RangeCase{"TextIsCaseSensitive", QuestionValueType::kText, "a", "B", true},
                      RangeCase{"EmptyBeginning", QuestionValueType::kText, "", "A", false},
                      RangeCase{"EmptyEnd", QuestionValueType::kText, "Z", "", false},
                      RangeCase{"DatesByDate", QuestionValueType::kDate, "2/1/2024", "10/1/2023",
                                true},
                      RangeCase{"DatesNotByText", QuestionValueType::kDate, "9/1/2023",
                                "10/1/2023", false},
                      RangeCase{"NumbersByValue", QuestionValueType::kNumber, "9", "10", false},
                      RangeCase{"NumbersBackwards", QuestionValueType::kNumber, "10", "9", true}),
    testing::ByCaseName());

// All answers are empty except row 2's upper bound. That row is "Date Created", and "someday" is
// not a date, so the problem names row 2 and its to control.
TEST(CheckAnswersTest, ValueThatCannotStandInAFilterIsRefusedInItsControl) {
  const std::vector<TReportQuestion> items = RunItems();
  const std::vector<QuestionRow> rows = BuildQuestionRows(items, kToday);
  std::vector<RowAnswer> answers(rows.size());
  answers[2].to = "someday";
  const auto problem = CheckAnswers(items, rows, answers);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->row, 2u);
  EXPECT_TRUE(problem->in_to_control);
  EXPECT_THAT(problem->message, ::testing::HasSubstr("someday"));
}

// Answers are indexed by row and written through row.item: row 0 goes to item 0, row 1 to item 2
// and row 4 to item 5. Text is cut to 30 characters. Row 2's upper bound is empty, so item 3 loses
// its "TODAY".
TEST(WriteAnswersTest, WritesBackCutToThirtyCharacters) {
  std::vector<TReportQuestion> items = RunItems();
  const std::vector<QuestionRow> rows = BuildQuestionRows(items, kToday);
  std::vector<RowAnswer> answers(rows.size());
  answers[0].from = std::string(40, 'X');
  answers[1] = {"A", "B"};
  answers[4].from = "DR1";
  WriteAnswers(rows, answers, items);
  EXPECT_EQ(items[0].FromValue, std::string(30, 'X'));
  EXPECT_EQ(items[2].FromValue, "A");
  EXPECT_EQ(items[2].ToValue, "B");
  EXPECT_EQ(items[3].ToValue, "");  // the person emptied the date's end
  EXPECT_EQ(items[5].FromValue, "DR1");
  EXPECT_EQ(items[1].FromValue, "1");  // not asked, not touched
}

// ui and clock are declared before questions, which holds them and needs them constructed first.
class ScriptedQuestionsTest : public ::testing::Test {
 protected:
  base::ScriptedUserInterface ui;
  FixedClock clock;
  ScriptedSelectionQuestions questions{ui, clock};
  std::vector<TReportQuestion> items = RunItems();
};

// With no answers, Ask writes back what the window would show, with "TODAY" expanded.
TEST_F(ScriptedQuestionsTest, UnansweredItemsKeepWhatTheWindowWouldShow) {
  EXPECT_TRUE(questions.Ask(items));
  EXPECT_EQ(items[3].FromValue, "");
  EXPECT_EQ(items[3].ToValue, "3/5/2024");
  EXPECT_EQ(items[2].FromValue, "");
}

// Options take the form "field=value" or "field=from..to", and field names match regardless of
// case. An option without "=" is refused with false.
TEST_F(ScriptedQuestionsTest, OptionValuesAnswerByFieldName) {
  EXPECT_TRUE(questions.AddAnswerOption("chart number=A..B"));
  EXPECT_TRUE(questions.AddAnswerOption("Provider=DR1"));
  EXPECT_FALSE(questions.AddAnswerOption("Provider"));
  EXPECT_TRUE(questions.Ask(items));
  EXPECT_EQ(items[2].FromValue, "A");
  EXPECT_EQ(items[2].ToValue, "B");
  EXPECT_EQ(items[5].FromValue, "DR1");
}

// A backwards range shows one error with a Retry button. Ask then returns false and writes
// nothing.
TEST_F(ScriptedQuestionsTest, BackwardsRangeShowsTheErrorAndCancels) {
  questions.SetAnswer("Chart Number", "B", "A");
  EXPECT_FALSE(questions.Ask(items));
  ASSERT_THAT(ui.messages(), SizeIs(1));
  EXPECT_EQ(ui.messages()[0].text, kRangeOrderError);
  EXPECT_EQ(ui.messages()[0].kind, base::MessageKind::kError);
  EXPECT_EQ(ui.messages()[0].buttons, base::Buttons::kRetry);
  EXPECT_EQ(items[2].FromValue, "");  // nothing written
}

TEST_F(ScriptedQuestionsTest, SameBeginningAndEndIsAccepted) {
  questions.SetAnswer("Chart Number", "A", "A");
  EXPECT_TRUE(questions.Ask(items));
  EXPECT_THAT(ui.messages(), SizeIs(0));
}

// Cancelling writes nothing, but still counts as one asking.
TEST_F(ScriptedQuestionsTest, CancelLeavesTheItems) {
  questions.SetAnswer("Provider", "DR1");
  questions.SetCancel(true);
  EXPECT_FALSE(questions.Ask(items));
  EXPECT_EQ(items[5].FromValue, "");
  EXPECT_EQ(questions.times_asked(), 1);
}

}  // namespace
}  // namespace emc::db
