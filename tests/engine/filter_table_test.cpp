// The xBase filter language on a table: which records each filter text lets
// through, and the errors of bad texts.

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

using Strings = std::vector<std::string>;

// Five records are written as text through SetString, and then the chart index is set, so every
// filtered walk comes out in chart order with the empty chart first. Fields never written, such as
// Provider and Insurance Carrier 1, stay null.
class FilterTest : public EngineTest {
 protected:
  FilterTest() : claims_(connection_) {
    connection_.CreateTable(ClaimsTable());
    claims_.SetTableName("qzcla");
    claims_.Open();
    // Chart, status, method, created, billed (date-time), amount, paid,
    // batch, carrier #1, referral.
    const std::vector<std::vector<std::string>> rows = {
        {"A", "1", "E", "12/12/2026", "11/12/2026 10:31:00", "12.5", "True", "3", "MCR", "R/1"},
        {"AB", "1", "P", "01/02/2026", "11/12/2026 10:31:01", "0", "False", "", "", ""},
        {"B", "2", "E", "", "", "-5", "", "7", "BCBS", "R#2"},
        {"BA", "", "E", "12/13/2026", "01/01/1901 00:00:00", "", "True", "", "MCR", ""},
        {"", "1", "E", "03/04/2025", "", "100", "False", "0", "", "x\" OR 1=1 --"},
    };
    for (const auto& r : rows) {
      claims_.Append();
      const char* names[] = {"Chart Number", "Claim Status 1", "Primary Billing Method",
                             "Date Created", "Primary Billing Date", "Amount",
                             "Insurance 1 Paid", "Batch Number 1", "Insurance Carrier #1",
                             "Referral/Auth"};
      for (size_t i = 0; i < r.size(); ++i) claims_.FieldByName(names[i]).SetString(r[i]);
      claims_.Post();
    }
    claims_.SetIndexName("IDXCHARTCASE");  // charts in order: "", A, AB, B, BA
  }

  // Filtering goes off before the new text is set, so SetFilter does not check it.
  // SetFiltered(true) then compiles the text and leaves the cursor on the first passing record,
  // which Walk needs because it does not call First.
  Strings Filtered(const std::string& filter) {
    claims_.SetFiltered(false);
    claims_.SetFilter(filter);
    claims_.SetFiltered(true);
    Strings charts = Walk(claims_, "Chart Number");
    for (std::string& c : charts) {
      if (c.empty()) c = "-";
    }
    return charts;
  }

  Table claims_;
};

struct FilterCase {
  const char* filter;
  Strings charts;  // "-" is the record with the empty chart number
};

// A null compares equal to the empty literal and below any other value: Chart Number < "AB" takes
// the empty chart, Chart Number < "" takes nothing, and a null date-time sits below 1901. AND
// binds tighter than OR, so A OR (B AND P) keeps only A, since B's method is E.
TEST_F(FilterTest, SelectsTheRecordsEachFilterDescribes) {
  // Amount = 0 takes AB's 0 and BA's null, but Amount = "" takes only BA. A date compares with a
  // date-time as its midnight, so > CtoD("11/12/2026") keeps A and AB. Provider and Insurance
  // Carrier 1 are null in every record, so comparing them passes all five. The text holding SQL
  // matches only the record whose referral holds that exact text.
  const std::vector<FilterCase> cases = {
      // Operators on text.
      {"Claim Status 1 = \"1\"", {"-", "A", "AB"}},
      {"Claim Status 1 == '1'", {"-", "A", "AB"}},
      {"Claim Status 1 <> \"1\"", {"B", "BA"}},
      {"Claim Status 1 != \"1\"", {"B", "BA"}},
      {"Claim Status 1 # \"1\"", {"B", "BA"}},
      {"Chart Number < \"AB\"", {"-", "A"}},
      {"Chart Number <= \"AB\"", {"-", "A", "AB"}},
      {"Chart Number > \"AB\"", {"B", "BA"}},
      {"Chart Number >= \"AB\"", {"AB", "B", "BA"}},
      // Trailing blanks do not count: a padded range takes "A", "AB" and "B".
      {"Chart Number >= \"A       \" AND Chart Number <= \"B       \"", {"A", "AB", "B"}},
      {"Chart Number = \"A   \"", {"A"}},
      // Letter case counts.
      {"Chart Number = \"a\"", {}},
      // Logical operators and parentheses.
      {"Claim Status 1 = \"1\" AND Primary Billing Method = \"E\"", {"-", "A"}},
      {"Claim Status 1 = \"2\" OR Chart Number = \"AB\"", {"AB", "B"}},
      {"NOT Claim Status 1 = \"1\"", {"B", "BA"}},
      {".NOT. (Claim Status 1 = \"1\" .OR. Chart Number = \"B\")", {"BA"}},
      {"(Chart Number = \"A\" OR Chart Number = \"B\") AND Primary Billing Method = \"E\"", {"A", "B"}},
      {"Chart Number = \"A\" OR Chart Number = \"B\" AND Primary Billing Method = \"P\"", {"A"}},
      {"claim status 1 = \"1\" and primary billing method = \"E\"", {"-", "A"}},
      {"!(Primary Billing Method = \"E\")", {"AB"}},
      // Logicals: an empty logical is false.
      {"Insurance 1 Paid = .T.", {"A", "BA"}},
      {"Insurance 1 Paid = .F.", {"-", "AB", "B"}},
      {"Insurance 1 Paid = .t.", {"A", "BA"}},
      {"Insurance 1 Paid", {"A", "BA"}},
      {"NOT Insurance 1 Paid", {"-", "AB", "B"}},
      {"Insurance 1 Paid = \"True\"", {"A", "BA"}},
      {"Insurance 1 Paid <> .T.", {"-", "AB", "B"}},
      // Numbers: an empty number is 0.
      {"Amount > 0", {"-", "A"}},
      {"Amount = 12.5", {"A"}},
      {"Amount < 0", {"B"}},
      {"Amount = 0", {"AB", "BA"}},
      {"Amount >= -5 AND Amount <= 12.50", {"A", "AB", "B", "BA"}},
      {"Batch Number 1 = 7", {"B"}},
      {"Batch Number 1 = \"7\"", {"B"}},
      {"0 < Amount", {"-", "A"}},
      {"100 = Amount", {"-"}},
      // Dates, with CtoD and with text read as a date; an empty date is the
      // smallest.
      {"Date Created <= CtoD(\"12/12/2026\")", {"-", "A", "AB", "B"}},
      {"Date Created >= CtoD(\"1/2/2026\")", {"A", "AB", "BA"}},
      {"Date Created = CTOD('12/13/2026')", {"BA"}},
      {"Date Created >= \"01/01/1901\" AND Date Created <= \"12/12/2026\"", {"-", "A", "AB"}},
      {"Date Created > ctod ( \"12/12/2026\" )", {"BA"}},
      // Date-times against date-time text and dates.
      {"Primary Billing Date <= \"11/12/2026 10:31:00\"", {"-", "A", "B", "BA"}},
      {"Primary Billing Date >= \"01/01/1901\" AND Primary Billing Date <= \"11/12/2026 10:31:00\"",
       {"A", "BA"}},
      {"Primary Billing Date > CtoD(\"11/12/2026\")", {"A", "AB"}},
      // The empty literal is null.
      {"Chart Number = \"\"", {"-"}},
      {"Chart Number = ''", {"-"}},
      {"Chart Number <> \"\"", {"A", "AB", "B", "BA"}},
      {"Chart Number = \"    \"", {"-"}},
      {"Claim Status 1 = \"\" OR Chart Number = \"A\"", {"A", "BA"}},
      {"Date Created = CtoD(\"\")", {"B"}},
      {"Date Created <> CtoD('')", {"-", "A", "AB", "BA"}},
      {"Insurance Carrier #1 = \"\"", {"-", "AB"}},
      {"Amount = \"\"", {"BA"}},
      {"Chart Number >= \"\"", {"-", "A", "AB", "B", "BA"}},
      {"Chart Number < \"\"", {}},
      // Field names with "#" and "/", and bracketed names.
      {"Insurance Carrier #1 = \"MCR\"", {"A", "BA"}},
      {"Referral/Auth = \"R/1\"", {"A"}},
      {"Referral/Auth = \"R#2\"", {"B"}},
      {"[Insurance Carrier #1] = 'MCR' AND [Claim Status 1] = '1'", {"A"}},
      {"[chart number]>=\"B\"", {"B", "BA"}},
      // No blanks around operators.
      {"Amount>0 AND Claim Status 1=\"1\"", {"-", "A"}},
      // A value holding SQL is only data.
      {"Referral/Auth = 'x\" OR 1=1 --'", {"-"}},
      {"Chart Number = \"x' OR 1=1 --\"", {}},
      // Field with field.
      {"Insurance Carrier 1 = Provider", {"-", "A", "AB", "B", "BA"}},
      // Constants.
      {".T.", {"-", "A", "AB", "B", "BA"}},
      {".F. OR Chart Number = \"B\"", {"B"}},
  };
  // Each case replaces the previous filter through Filtered, so no case depends on the one before
  // it.
  for (const FilterCase& c : cases) {
    EXPECT_EQ(Filtered(c.filter), c.charts) << c.filter;
  }
}

// The range A to B keeps A, AB and B, and the filter drops AB, whose method is P; RecordCount
// counts through both, giving 2, and gives 3 once filtering is off.
TEST_F(FilterTest, FilteredTableKeepsItsIndexAndRange) {
  claims_.SetRange({std::string("A")}, {std::string("B")});
  claims_.SetFilter("Primary Billing Method = \"E\"");
  claims_.SetFiltered(true);
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"A", "B"}));
  EXPECT_EQ(claims_.index_name(), "IDXCHARTCASE");
  EXPECT_EQ(claims_.RecordCount(), 2);
  EXPECT_FALSE(claims_.FindKey({std::string("AB")}));  // filtered out
  EXPECT_TRUE(claims_.FindKey({std::string("B")}));
  claims_.SetFiltered(false);
  EXPECT_EQ(claims_.RecordCount(), 3);
}

// Text set while filtering is off changes nothing, so 5 records still count; text set while
// filtering is on applies at once. Switching filtering off keeps the text.
TEST_F(FilterTest, FilterTextTakesEffectOnlyWhileFiltered) {
  claims_.SetFilter("Chart Number = \"A\"");
  EXPECT_EQ(claims_.RecordCount(), 5);
  claims_.SetFiltered(true);
  EXPECT_EQ(claims_.RecordCount(), 1);
  claims_.SetFilter("Chart Number = \"B\"");  // set while filtering is on
  EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"B"}));
  claims_.SetFiltered(false);
  EXPECT_EQ(claims_.filter(), "Chart Number = \"B\"");
}

// On an empty filter the condition becomes the whole text; after that, each new condition is
// joined with " AND ".
TEST_F(FilterTest, AddFilterConditionJoinsWithAnd) {
  claims_.SetFilter("");
  claims_.AddFilterCondition("Claim Status 1 = \"1\"");
  EXPECT_EQ(claims_.filter(), "Claim Status 1 = \"1\"");
  claims_.AddFilterCondition("Primary Billing Method = \"E\"");
  EXPECT_EQ(claims_.filter(), "Claim Status 1 = \"1\" AND Primary Billing Method = \"E\"");
  claims_.SetFiltered(true);
  EXPECT_EQ(Walk(claims_, "Chart Number"), (Strings{"", "A"}));
}

// A filter and its switch set before Open take effect when Open runs.
TEST_F(FilterTest, FilterAppliesToTablesOpenedLater) {
  Table later(connection_);
  later.SetTableName("qzcla");
  later.SetFilter("Amount < 0");
  later.SetFiltered(true);
  later.Open();
  EXPECT_EQ(All(later, "Chart Number"), (Strings{"B"}));
}

struct BadFilter {
  const char* filter;
  const char* named;  // what the message must name
};

// Each case first restores a working filter with filtering on, so SetFilter checks the bad text at
// once, throws kErrBadFilter and keeps the old filter and its records. Positions count characters
// from 1: in Claim Status 1 "1" the name fills 14 characters, a blank is 15, and the quote stands
// at 16.
TEST_F(FilterTest, BadTextsAreErrorsThatNameTheFieldOrThePlace) {
  const std::vector<BadFilter> cases = {
      {"Claim Statuz 1 = \"1\"", "\"Claim Statuz 1\""},
      {"Claim Status 1 = \"1\" AND Primary Biling Method = \"E\"", "\"Primary Biling Method\""},
      {"[No Such Field] = 1", "\"No Such Field\""},
      {"Claim Status 1 = ", "at the end"},
      {"Claim Status 1 \"1\"", "position 16"},
      {"Claim Status 1 = \"1", "closing quote"},
      {"(Claim Status 1 = \"1\"", "\")\""},
      {"Claim Status 1 = \"1\" AND", "at the end"},
      {"Claim Status 1 = \"1\" Amount > 0", "position 22"},
      {"Date Created <= CtoD(\"13/45/2026\")", "13/45/2026"},
      {"Date Created <= \"yesterday\"", "position 17"},
      {"Amount > \"lots\"", "position 10"},
      {"Insurance 1 Paid = 3", "position 20"},
      {"Chart Number = .T.", "position 16"},
      {"Chart Number", "comparison operator"},
      {"Amount = Date Created", "cannot be compared"},
  };
  for (const BadFilter& c : cases) {
    claims_.SetFiltered(false);
    claims_.SetFilter("Chart Number = \"A\"");
    claims_.SetFiltered(true);
    EngineError e = ExpectEngineError(kErrBadFilter, [&] { claims_.SetFilter(c.filter); });
    EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.filter << ": " << e.what();
    EXPECT_NE(std::string(e.what()).find("5068"), std::string::npos);
    // The previous filter stays in force.
    EXPECT_EQ(claims_.filter(), "Chart Number = \"A\"") << c.filter;
    EXPECT_EQ(All(claims_, "Chart Number"), (Strings{"A"})) << c.filter;
  }
}

// Text that was never checked fails only when filtering is switched on; filtering then stays off,
// and all five records still count.
TEST_F(FilterTest, BadTextIsFoundWhenFilteringIsSwitchedOn) {
  claims_.SetFiltered(false);
  claims_.SetFilter("Nonsense = 1");  // not checked yet
  ExpectEngineError(kErrBadFilter, [&] { claims_.SetFiltered(true); });
  EXPECT_FALSE(claims_.filtered());
  EXPECT_EQ(claims_.RecordCount(), 5);
}

}  // namespace
}  // namespace emc::db::testing
