// The SQL a filter becomes: values go in as parameters, never as text.

#include "engine/filter_sql.h"

#include <gtest/gtest.h>

namespace emc::db {
namespace {

// In this list "Claim Status 1" is a prefix of "Claim Status 10", and "Not Billed" begins with a
// keyword; the tests below rely on both.
const std::vector<FieldDef> kFields = {
    {"Chart Number", FieldType::kText, 8},
    {"Claim Status 1", FieldType::kText, 1},
    {"Claim Status 10", FieldType::kText, 1},
    {"Amount", FieldType::kMoney, 0},
    {"Date Created", FieldType::kDate, 0},
    {"Insurance 1 Paid", FieldType::kLogical, 0},
    {"Insurance Carrier #1", FieldType::kText, 5},
    {"Not Billed", FieldType::kLogical, 0},
};

TEST(FilterSqlTest, ValuesBecomeParameters) {
  // Both values must reach the SQL only as params, in order of appearance: first the quoted text
  // holding SQL, then 12.5 as a double. The field name goes in double-quoted, and the second
  // parameter appears as ?2.
  FilterSql f = CompileFilter("Chart Number = 'x\" OR 1=1 --' AND Amount > 12.5", kFields, "t");
  EXPECT_EQ(f.sql.find("OR 1=1"), std::string::npos) << f.sql;
  EXPECT_EQ(f.sql.find("12.5"), std::string::npos) << f.sql;
  ASSERT_EQ(f.params.size(), 2u);
  EXPECT_EQ(std::get<std::string>(f.params[0]), "x\" OR 1=1 --");
  EXPECT_EQ(std::get<double>(f.params[1]), 12.5);
  EXPECT_NE(f.sql.find("\"Chart Number\""), std::string::npos);
  EXPECT_NE(f.sql.find("?2"), std::string::npos);
}

TEST(FilterSqlTest, LiteralsTakeTheFormOfTheirField) {
  // Each literal is converted for its field: padded text is trimmed, a CtoD date becomes
  // "2026-12-01", the text "7" for money becomes the integer 7, and .T. for a logical becomes 1.
  FilterSql f = CompileFilter(
      "Chart Number >= \"A       \" AND Date Created <= CtoD(\"12/1/2026\") AND "
      "Amount = \"7\" AND Insurance 1 Paid = .T.",
      kFields, "t");
  ASSERT_EQ(f.params.size(), 4u);
  EXPECT_EQ(std::get<std::string>(f.params[0]), "A");  // trailing blanks dropped
  EXPECT_EQ(std::get<std::string>(f.params[1]), "2026-12-01");
  EXPECT_EQ(std::get<std::int64_t>(f.params[2]), 7);
  EXPECT_EQ(std::get<std::int64_t>(f.params[3]), 1);
}

TEST(FilterSqlTest, LongestFieldNameWins) {
  // The longest declared name that matches at that point wins, so "Claim Status 10" is not read as
  // "Claim Status 1" followed by a 0, even with no blank before "=".
  FilterSql f = CompileFilter("Claim Status 10 = \"1\"", kFields, "t");
  EXPECT_NE(f.sql.find("\"Claim Status 10\""), std::string::npos) << f.sql;
  f = CompileFilter("Claim Status 1=\"1\"", kFields, "t");
  EXPECT_NE(f.sql.find("\"Claim Status 1\""), std::string::npos) << f.sql;
  f = CompileFilter("Insurance Carrier #1 = \"X\"", kFields, "t");
  EXPECT_NE(f.sql.find("\"Insurance Carrier #1\""), std::string::npos) << f.sql;
}

TEST(FilterSqlTest, AFieldThatBeginsWithNotIsAField) {
  // "Not" at the start of a name is part of the name; only a separate NOT before a field compiles
  // to NOT.
  FilterSql f = CompileFilter("Not Billed = .T.", kFields, "t");
  EXPECT_NE(f.sql.find("\"Not Billed\""), std::string::npos) << f.sql;
  EXPECT_EQ(f.sql.find("NOT"), std::string::npos) << f.sql;
  f = CompileFilter("NOT Not Billed", kFields, "t");
  EXPECT_NE(f.sql.find("NOT"), std::string::npos) << f.sql;
}

TEST(FilterSqlTest, EmptyTextIsNoFilter) {
  EXPECT_TRUE(CompileFilter("", kFields, "t").sql.empty());
  EXPECT_TRUE(CompileFilter("   ", kFields, "t").sql.empty());
}

TEST(FilterSqlTest, NullLiteralsNeedNoParameter) {
  // An empty text literal or a CtoD("") literal adds no parameter.
  FilterSql f = CompileFilter("Chart Number = \"\" AND Date Created = CtoD(\"\")", kFields, "t");
  EXPECT_TRUE(f.params.empty());
}

}  // namespace
}  // namespace emc::db
