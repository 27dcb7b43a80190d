/*
 * Checks how one report question item becomes filter condition texts. QuestionConditions turns a
 * TReportQuestion into zero, one or two comparisons: text literals are padded to the given size
 * inside their quotes, dates and numbers are written by type, and values that cannot stand in a
 * filter throw SelectionValueError. The helpers behind this are also checked directly:
 * SelectionValueProblem, QuotedFilterLiteral, ExpandToday and DateMDY. Cases are built with Item
 * and run through parameterized suites named by their case names.
 */
#include "practice_db/selection_filter.h"
#include "tests/support/case_name.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace emc::db {
namespace {

using ::testing::ElementsAreArray;
using T = QuestionValueType;

// Sets only the fields the condition builder reads. not_equal defaults to false, so most cases
// read as plain comparisons.
TReportQuestion Item(std::string field, bool range, T type, std::string from, std::string to,
                     bool not_equal = false) {
  TReportQuestion item;
  item.Range = range;
  item.NotEqual = not_equal;
  item.FieldName = std::move(field);
  item.ValueType = type;
  item.FromValue = std::move(from);
  item.ToValue = std::move(to);
  return item;
}

// text_size is the width that text literals are padded to. conditions lists the expected texts in
// order, with the lower bound first.
struct ConditionCase {
  const char* name;
  TReportQuestion item;
  std::size_t text_size;
  std::vector<std::string> conditions;
};

class QuestionConditionsTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(QuestionConditionsTest, BuildsTheConditionTexts) {
  EXPECT_THAT(QuestionConditions(GetParam().item, GetParam().text_size),
              ElementsAreArray(GetParam().conditions));
}

// With size 8, "A" becomes "A" plus seven spaces inside the quotes. An empty bound drops its
// comparison, and two empty bounds give no condition. "Date Created" is wrapped in CtoD, while
// other date fields stay quoted strings. Numbers go unquoted. "True", "Yes" and "no" map to .T.
// and .F. whatever their case. A value holding a double quote is enclosed in single quotes
// instead, and is still padded.
INSTANTIATE_TEST_SUITE_P(
    Items, QuestionConditionsTest,
    ::testing::Values(
        ConditionCase{"TextRangePadded", Item("Chart Number", true, T::kText, "A", "B"), 8,
                      {R"(Chart Number >= "A       ")", R"(Chart Number <= "B       ")"}},
        ConditionCase{"OnlyUpperBound", Item("Billing Code", true, T::kText, "", "Z"), 2,
                      {R"(Billing Code <= "Z ")"}},
        ConditionCase{"EmptyRange", Item("Chart Number", true, T::kText, "", ""), 8, {}},
        ConditionCase{"DateCreatedUsesCtoD",
                      Item("Date Created", true, T::kDate, "1/2/2024", "3/5/2024"), 0,
                      {R"(Date Created >= CtoD("1/2/2024"))",
                       R"(Date Created <= CtoD("3/5/2024"))"}},
        ConditionCase{"OtherDateIsQuoted",
                      Item("Primary Billing Date", true, T::kDate, "01/01/1901",
                           "02/04/2024 10:30:00"),
                      0,
                      {R"(Primary Billing Date >= "01/01/1901")",
                       R"(Primary Billing Date <= "02/04/2024 10:30:00")"}},
        ConditionCase{"NumberRangeUnquoted", Item("Case Number", true, T::kNumber, "2", "10.5"),
                      0, {"Case Number >= 2", "Case Number <= 10.5"}},
        ConditionCase{"SingleText", Item("Claim Status 1", false, T::kText, "1", "1"), 1,
                      {R"(Claim Status 1 = "1")"}},
        ConditionCase{"SingleNotEqual", Item("Provider", false, T::kText, "DR1", "", true), 5,
                      {R"(Provider <> "DR1  ")"}},
        ConditionCase{"EmptySingle", Item("Provider", false, T::kText, "", ""), 5, {}},
        ConditionCase{"LogicalTrue", Item("Insurance 1 Paid", false, T::kLogical, "True", ""), 0,
                      {"Insurance 1 Paid = .T."}},
        ConditionCase{"LogicalYes", Item("Insurance 1 Paid", false, T::kLogical, "Yes", ""), 0,
                      {"Insurance 1 Paid = .T."}},
        ConditionCase{"LogicalNo", Item("Insurance 1 Paid", false, T::kLogical, "no", "", true), 0,
                      {"Insurance 1 Paid <> .F."}},
        ConditionCase{"DoubleQuoteInValue", Item("Provider", false, T::kText, R"(D"1)", ""), 5,
                      {R"(Provider = 'D"1  ')"}},
        ConditionCase{"SingleQuoteInValue", Item("Provider", false, T::kText, "O'B", ""), 5,
                      {R"(Provider = "O'B  ")"}}),
    testing::ByCaseName());

// An item whose value must make QuestionConditions throw.
struct RefusedCase {
  const char* name;
  TReportQuestion item;
};

class RefusedValueTest : public ::testing::TestWithParam<RefusedCase> {};

// The upper bound is checked as well as the lower. A value holding both quote kinds has no quote
// left to enclose it, and a number with trailing text, a non-date or an unknown logical word are
// refused too.
TEST_P(RefusedValueTest, RaisesSelectionValueError) {
  EXPECT_THROW(QuestionConditions(GetParam().item, 8), SelectionValueError);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(
        RefusedCase{"BothQuotes", Item("Chart Number", false, T::kText, R"(A"')", "")},
        RefusedCase{"BothQuotesInUpperBound",
                    Item("Chart Number", true, T::kText, "A", R"(B" OR "1'='1)")},
        RefusedCase{"NumberWithText", Item("Case Number", true, T::kNumber, "1 OR 1=1", "")},
        RefusedCase{"NotADate", Item("Date Created", true, T::kDate, "", "tomorrow")},
        RefusedCase{"NotALogical", Item("Insurance 1 Paid", false, T::kLogical, "maybe", "")}),
    testing::ByCaseName());

// An empty value is never a problem for any of the four types, which matches an empty bound simply
// being dropped.
TEST(SelectionValueProblemTest, EmptyValuesAreAlwaysAccepted) {
  for (T type : {T::kText, T::kDate, T::kNumber, T::kLogical}) {
    EXPECT_FALSE(SelectionValueProblem(type, "").has_value());
  }
}

// The message carries the offending value, so the user can see which entry was refused.
TEST(SelectionValueProblemTest, NamesTheValue) {
  const auto problem = SelectionValueProblem(T::kDate, "13/45/2024");
  ASSERT_TRUE(problem.has_value());
  EXPECT_THAT(*problem, ::testing::HasSubstr("13/45/2024"));
}

// Padding counts the characters inside the quotes: "AB" padded to 4 gains two spaces. A longer
// value is not cut, and an empty value at size 0 leaves just the quotes.
TEST(QuotedFilterLiteralTest, PadsInsideTheQuotes) {
  EXPECT_EQ(QuotedFilterLiteral("AB", 4), R"("AB  ")");
  EXPECT_EQ(QuotedFilterLiteral("ABCDE", 4), R"("ABCDE")");
  EXPECT_EQ(QuotedFilterLiteral("", 0), R"("")");
}

// Only the exact word "today", in any case, is replaced, so a trailing space stops the match. The
// date is written month/day/year without leading zeros: 2024-03-05 gives "3/5/2024", while
// two-digit parts keep both digits.
TEST(ExpandTodayTest, ReplacesTodayInAnyCase) {
  const base::Date today{2024, 3, 5};
  EXPECT_EQ(ExpandToday("TODAY", today), "3/5/2024");
  EXPECT_EQ(ExpandToday("today", today), "3/5/2024");
  EXPECT_EQ(ExpandToday("TODAY ", today), "TODAY ");
  EXPECT_EQ(ExpandToday("12/25/2023", today), "12/25/2023");
  EXPECT_EQ(DateMDY(base::Date{2024, 11, 30}), "11/30/2024");
}

}  // namespace
}  // namespace emc::db
