// Field values: what each type stores and reads back, conversions between
// types, and type errors.

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

// claims_ is opened with no index and left in insert state after Append, so each test starts with
// one unposted record whose fields it sets.
class ValueTest : public EngineTest {
 protected:
  ValueTest() : claims_(connection_) {
    connection_.CreateTable(ClaimsTable());
    claims_.SetTableName("qzcla");
    claims_.Open();
    claims_.Append();
  }

  // Sets `field` from text, posts, and reads it back as text.
  std::string RoundTrip(const std::string& field, const std::string& text) {
    // The first call writes into the appended record; Post leaves the record in browse state, so
    // every later call needs Edit before it can write.
    if (claims_.state() == DataSetState::kBrowse) claims_.Edit();
    claims_.FieldByName(field).SetString(text);
    claims_.Post();
    // reader opens the table anew, and GotoCurrent puts it on the posted record, so the text read
    // back comes from the stored record rather than from claims_.
    Table reader(connection_);  // a fresh read from the file
    reader.SetTableName("qzcla");
    reader.Open();
    reader.GotoCurrent(claims_);
    return reader.FieldByName(field).AsString();
  }

  Field F(const char* name) { return claims_.FieldByName(name); }

  Table claims_;
};

// A text to write and the text expected back, or null where the write must fail.
struct TextCase {
  const char* field;
  const char* written;
  const char* read;
};

TEST_F(ValueTest, TextsRoundTripThroughEveryType) {
  // Text keeps its leading blanks, while memo keeps its trailing ones too. Dates take M/D/YYYY or
  // YYYY-MM-DD and read back as MM/DD/YYYY, and a date-time given no time reads 00:00:00. An empty
  // text reads back empty for every type tried.
  const std::vector<TextCase> cases = {
      {"Chart Number", "AB12", "AB12"},
      {"Chart Number", "  AB  ", "  AB"},          // trailing blanks go
      {"Chart Number", "ABCDEFGHIJ", "ABCDEFGH"},  // cut to 8
      {"Chart Number", "", ""},
      {"Chart Number", "0012", "0012"},
      {"Case Number", "42", "42"},
      {"Case Number", " -7 ", "-7"},
      {"Case Number", "", ""},
      {"Batch Number 1", "32767", "32767"},
      {"Amount", "12.34", "12.34"},
      {"Amount", "100", "100"},
      {"Amount", "0.1", "0.1"},
      {"Amount", "-0.005", "-0.005"},
      {"Amount", "1.23456", "1.2346"},  // money keeps four decimals
      {"Balance", "19.99", "19.99"},
      {"Units", "2.5", "2.5"},
      {"Units", "1e3", "1000"},
      {"Insurance 1 Paid", "True", "True"},
      {"Insurance 1 Paid", "t", "True"},
      {"Insurance 1 Paid", "YES", "True"},
      {"Insurance 1 Paid", "y", "True"},
      {"Insurance 1 Paid", "False", "False"},
      {"Insurance 1 Paid", "N", "False"},
      {"Insurance 1 Paid", "no", "False"},
      {"Insurance 1 Paid", "", ""},
      {"Date Created", "12/31/2026", "12/31/2026"},
      {"Date Created", "1/2/2026", "01/02/2026"},
      {"Date Created", "2026-02-28", "02/28/2026"},
      {"Date Created", "2/29/2024", "02/29/2024"},
      {"Date Created", "", ""},
      {"Primary Billing Date", "11/12/2026 10:31:00", "11/12/2026 10:31:00"},
      {"Primary Billing Date", "11/12/2026", "11/12/2026 00:00:00"},
      {"Primary Billing Date", "2026-11-12T08:09", "11/12/2026 08:09:00"},
      {"EMC Notes", "@K3 note  ", "@K3 note  "},
      {"Picture", "\x01\x02", "\x01\x02"},
  };
  // Every case goes through the same record, which is edited and posted again each time.
  for (const TextCase& c : cases) {
    EXPECT_EQ(RoundTrip(c.field, c.written), c.read) << c.field << " <- \"" << c.written << "\"";
  }
}

TEST_F(ValueTest, TextsThatDoNotParseAreTypeErrorsAndChangeNothing) {
  const std::vector<TextCase> cases = {
      {"Case Number", "12x", nullptr},
      {"Case Number", "3000000000", nullptr},  // beyond 32 bits
      {"Batch Number 1", "40000", nullptr},    // beyond 16 bits
      {"Amount", "twelve", nullptr},
      {"Insurance 1 Paid", "maybe", nullptr},
      {"Date Created", "13/01/2026", nullptr},
      {"Date Created", "2/30/2026", nullptr},
      {"Date Created", "soon", nullptr},
      {"Primary Billing Date", "11/12/2026 25:00", nullptr},
  };
  // Clearing the field first lets IsNull prove that the failed SetString stored nothing. The
  // limits are 2147483647 for the integer, below 3000000000, and 32767 for the small int, below
  // 40000; February 30 and hour 25 do not exist.
  for (const TextCase& c : cases) {
    claims_.FieldByName(c.field).Clear();
    ExpectEngineError(kErrTypeMismatch, [&] { claims_.FieldByName(c.field).SetString(c.written); });
    EXPECT_TRUE(claims_.FieldByName(c.field).IsNull()) << c.field;
  }
}

TEST_F(ValueTest, ReadingConverts) {
  // Values set through typed setters and then posted are read back as other types: a date read as
  // a date-time gets midnight, a date-time read as a date drops its time, and the text "17" reads
  // as a number.
  F("Case Number").SetInteger(12);
  F("Amount").SetFloat(12.5);
  F("Insurance 1 Paid").SetBoolean(true);
  F("Date Created").SetDate(base::Date{2026, 7, 4});
  F("Primary Billing Date").SetDateTime(base::DateTime{base::Date{2026, 7, 4}, 13, 14, 15, 0});
  F("Chart Number").SetString("17");
  claims_.Post();

  EXPECT_EQ(F("Case Number").AsFloat(), 12.0);
  EXPECT_EQ(F("Case Number").AsString(), "12");
  EXPECT_EQ(F("Amount").AsInteger(), 12);  // rounds half to even, like the platform
  EXPECT_EQ(F("Amount").AsString(), "12.5");
  EXPECT_TRUE(F("Insurance 1 Paid").AsBoolean());
  EXPECT_EQ(F("Insurance 1 Paid").AsString(), "True");
  EXPECT_EQ(F("Date Created").AsString(), "07/04/2026");
  EXPECT_EQ(F("Date Created").AsDateTime(), (base::DateTime{base::Date{2026, 7, 4}}));
  EXPECT_EQ(F("Primary Billing Date").AsDate(), (base::Date{2026, 7, 4}));
  EXPECT_EQ(F("Primary Billing Date").AsString(), "07/04/2026 13:14:15");
  EXPECT_EQ(F("Chart Number").AsInteger(), 17);
  EXPECT_EQ(F("Chart Number").AsFloat(), 17.0);
  EXPECT_EQ(std::get<std::int64_t>(F("Case Number").AsValue()), 12);
  EXPECT_EQ(std::get<base::Date>(F("Date Created").AsValue()), (base::Date{2026, 7, 4}));
  // A date read as a double equals its SerialDay.
  EXPECT_DOUBLE_EQ(F("Date Created").AsFloat(), (base::Date{2026, 7, 4}.SerialDay()));
}

// Posting a record with nothing set leaves every field null and reading as "", except Claim
// Number, which the auto-increment fills, and Date Modified; typed reads of null give 0, 0.0,
// false or an empty date.
TEST_F(ValueTest, EmptyFieldsReadAsNothing) {
  claims_.Post();
  for (const FieldDef& def : claims_.fields()) {
    Field f = claims_.FieldByName(def.name);
    if (def.type == FieldType::kAutoInc || def.name == "Date Modified") continue;
    EXPECT_TRUE(f.IsNull()) << def.name;
    EXPECT_EQ(f.AsString(), "") << def.name;
  }
  EXPECT_EQ(F("Case Number").AsInteger(), 0);
  EXPECT_EQ(F("Amount").AsFloat(), 0.0);
  EXPECT_FALSE(F("Insurance 1 Paid").AsBoolean());
  EXPECT_TRUE(F("Date Created").AsDate().empty());
  EXPECT_TRUE(F("Primary Billing Date").AsDateTime().empty());
  EXPECT_EQ(F("Chart Number").AsInteger(), 0);
}

// Reads with no meaningful conversion raise kErrTypeMismatch rather than returning a default.
TEST_F(ValueTest, ReadingThatMakesNoSenseIsATypeError) {
  F("Chart Number").SetString("ABC");
  F("Date Created").SetString("1/1/2026");
  F("Insurance 1 Paid").SetBoolean(true);
  claims_.Post();
  ExpectEngineError(kErrTypeMismatch, [&] { F("Chart Number").AsInteger(); });
  ExpectEngineError(kErrTypeMismatch, [&] { F("Chart Number").AsDate(); });
  ExpectEngineError(kErrTypeMismatch, [&] { F("Date Created").AsBoolean(); });
  ExpectEngineError(kErrTypeMismatch, [&] { F("Date Created").AsInteger(); });
  ExpectEngineError(kErrTypeMismatch, [&] { F("Insurance 1 Paid").AsDate(); });
}

// Writes convert to the field's type before storing, and are read back without Post: a date
// written to text becomes "01/02/2026" and is then cut to eight characters; the date part of a
// date-time fills a date; the Value text "Yes" sets a logical; an empty Date makes the field null.
TEST_F(ValueTest, WritingAcrossTypes) {
  F("Chart Number").SetDate(base::Date{2026, 1, 2});
  EXPECT_EQ(F("Chart Number").AsString(), "01/02/20");  // cut to 8
  F("Referral/Auth").SetBoolean(true);
  EXPECT_EQ(F("Referral/Auth").AsString(), "True");
  F("Case Number").SetFloat(7.0);
  EXPECT_EQ(F("Case Number").AsInteger(), 7);
  F("Amount").SetInteger(3);
  EXPECT_EQ(F("Amount").AsString(), "3");
  F("Date Created").SetDateTime(base::DateTime{base::Date{2026, 5, 6}, 7, 8, 9, 0});
  EXPECT_EQ(F("Date Created").AsString(), "05/06/2026");
  F("Primary Billing Date").SetDate(base::Date{2026, 5, 6});
  EXPECT_EQ(F("Primary Billing Date").AsString(), "05/06/2026 00:00:00");
  F("Insurance 1 Paid").SetValue(Value{std::string("Yes")});
  EXPECT_TRUE(F("Insurance 1 Paid").AsBoolean());
  ExpectEngineError(kErrTypeMismatch, [&] { F("Date Created").SetBoolean(true); });
  ExpectEngineError(kErrTypeMismatch, [&] { F("Insurance 1 Paid").SetDate(base::Date{2026, 1, 1}); });
  ExpectEngineError(kErrTypeMismatch, [&] { F("Amount").SetDate(base::Date{2026, 1, 1}); });
  F("Date Created").SetDate(base::Date{});
  EXPECT_TRUE(F("Date Created").IsNull());
}

// The double sum falls just short of 1, yet money keeps four decimals, so it reads back as "1";
// likewise 12.34 * 3 reads back as 37.02, both as text and as the double literal.
TEST_F(ValueTest, MoneyKeepsCentsExactThroughSums) {
  double sum = 0;
  for (int i = 0; i < 10; ++i) sum += 0.1;  // 0.9999999999999999
  F("Amount").SetFloat(sum);
  F("Balance").SetFloat(12.34 * 3);
  claims_.Post();
  EXPECT_EQ(F("Amount").AsString(), "1");
  EXPECT_EQ(F("Balance").AsString(), "37.02");
  EXPECT_EQ(F("Balance").AsFloat(), 37.02);
}

// The message quotes the asked name and names the table; HasField matches names regardless of
// letter case.
TEST_F(ValueTest, UnknownFieldNamesTheFieldAndTable) {
  EngineError e = ExpectEngineError(kErrUnknownField, [&] { claims_.FieldByName("Claim Statuz"); });
  EXPECT_NE(std::string(e.what()).find("\"Claim Statuz\""), std::string::npos);
  EXPECT_NE(std::string(e.what()).find("qzcla"), std::string::npos);
  EXPECT_TRUE(claims_.HasField("claim status 1"));
  EXPECT_FALSE(claims_.HasField("Claim Statuz"));
}

// Names asked for through one buffer that is overwritten between the
// questions (same address, same length) still find their own fields.
TEST_F(ValueTest, NamesInAReusedBufferFindTheirOwnFields) {
  // Two fields hold distinct values, so a lookup that lands on the wrong field shows.
  F("Chart Number").SetString("CH1");
  F("Date Created").SetString("03/05/2024");
  std::string name;
  // With a capacity of at least 32, assigning any of these twelve-character names never
  // reallocates, so every lookup gets the same address and length; only the contents tell the
  // names apart, and the results must follow them.
  name.reserve(32);
  const char* address = name.data();
  for (const auto& [asked, value] : {std::pair{"Chart Number", "CH1"},
                                     {"Date Created", "03/05/2024"},
                                     {"chart number", "CH1"},
                                     {"DATE CREATED", "03/05/2024"}}) {
    name.assign(asked);
    ASSERT_EQ(name.data(), address);
    EXPECT_EQ(claims_.FieldByName(name).AsString(), value) << asked;
  }
  // Same address and same length again, but no field has this name.
  name.assign("Chart Numbe?");
  EXPECT_FALSE(claims_.HasField(name));
}

// fields() gives the definitions in declared order, with the same name, type and size as
// ClaimsTable.
TEST_F(ValueTest, FieldDefinitionsReadBackAsDeclared) {
  const TableDef def = ClaimsTable();
  ASSERT_EQ(claims_.fields().size(), def.fields.size());
  for (size_t i = 0; i < def.fields.size(); ++i) {
    EXPECT_EQ(claims_.fields()[i].name, def.fields[i].name);
    EXPECT_EQ(claims_.fields()[i].type, def.fields[i].type) << def.fields[i].name;
    EXPECT_EQ(claims_.fields()[i].size, def.fields[i].size) << def.fields[i].name;
  }
}

}  // namespace
}  // namespace emc::db::testing
