// Loops 1000A to 2010AB and the provider secondary identifier, written by a
// claim file build of one claim of a small practice.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/dual_taxonomy.h"
#include "tests/support/billing_practice.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"
#include "x12_837/billing_provider_loops.h"

namespace emc::x12 {
namespace {

using testing::BillingPractice;
using testing::Fields;

// Turns a literal into a std::string, so that field values and keys are passed as strings.
std::string S(const char* text) { return text; }

// Fixture on one BillingPractice whose file is built only once, on the first Loop call. Every
// Update, Add or option change a test makes must therefore come before its first Loop or
// References call; anything changed later is not in the file.
class BillingProviderLoopsTest : public ::testing::Test {
 protected:
  // Builds the file of one claim and returns the segments written behind
  // the header label of `loop`, as written (before upper-casing).
  std::vector<std::string> Loop(const std::string& loop) {
    // Later calls re-read the same working file and do not add a second claim.
    if (!built_) {
      p.AddLines(p.AddBillableClaim(), 1);
      EXPECT_TRUE(p.BuildClaimFile());
      built_ = true;
    }
    const std::string text = testing::ReadFile(p.working_file());
    std::string label = loop;
    // The label is built like HeaderLabel: "Loop2010AA" has 10 characters, so 10 blanks bring it
    // to 20, and the form feed follows.
    label.resize(20, ' ');
    label += '\f';
    std::vector<std::string> segments;
    // Collects every line carrying this label, in file order; each segment ends at the line's
    // CRLF. Lines whose label comes from LoopLabel never match.
    for (std::size_t at = 0; (at = text.find(label, at)) != std::string::npos;) {
      at += label.size();
      segments.push_back(text.substr(at, text.find("\r\n", at) - at));
    }
    return segments;
  }

  void UpdateReceiver(const Fields& fields) {
    p.Update("qzecr", "PRIMARY", {S("RIR1")}, fields);
    // Positions tblEMCReceiverX12 on RIR1 again after the row was changed.
    p.dm().tblEMCReceiverX12.FindKey({S("RIR1")});
  }
  void UpdateProvider(const Fields& fields) { p.Update("qzphy", "PRIMARY", {S("DR1")}, fields); }
  void UpdateCarrier(const Fields& fields) { p.Update("qzins", "PRIMARY", {S("CAR1")}, fields); }
  // Edits the first row of tblPractice.
  void UpdatePractice(const Fields& fields) {
    db::Table& practice = p.dm().tblPractice;
    practice.First();
    practice.Edit();
    for (const auto& [name, value] : fields) practice.FieldByName(name).SetValue(value);
    practice.Post();
  }
  // Turns on Auto_Calc_Blank_Pin_Qualifiers in the first options row; the auto-calculation tests
  // below show that it fills a blank P row from the carrier type and writes the values back.
  void AutoCalculatePins() {
    p.dm().tblOptions.First();
    p.dm().tblOptions.Edit();
    p.dm().tblOptions.FieldByName("Auto_Calc_Blank_Pin_Qualifiers").SetBoolean(true);
    p.dm().tblOptions.Post();
  }
  // A tblPINS row of the carrier CAR1 and the number holder DR1.
  void AddPins(const char* type, const Fields& extra) {
    // The key fields come first and the test's extra fields are appended after them.
    Fields fields = {{"Insurance Code", S("CAR1")}, {"Provider Code", S("DR1")}, {"Type", S(type)}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    p.Add("qzpins", fields);
  }
  std::string PinsField(const char* type, const char* field) {
    db::Table pins(p.connection());
    pins.SetTableName("qzpins");
    pins.Open();
    for (pins.First(); !pins.Eof(); pins.Next()) {
      if (pins.FieldByName("Type").AsString() == type) return pins.FieldByName(field).AsString();
    }
    // Marks a missing row, so it can be told apart from a row whose field is empty.
    return "<no row>";
  }
  // The REF segments of loop 2010AA, in the order they were written.
  std::vector<std::string> References() {
    std::vector<std::string> refs;
    for (const std::string& segment : Loop("Loop2010AA")) {
      if (segment.rfind("REF*", 0) == 0) refs.push_back(segment);
    }
    return refs;
  }
  std::string PracticeFolder() { return p.folder().Sub("practice"); }

  BillingPractice p;
  bool built_ = false;
};

using Segments = std::vector<std::string>;

// With the default data the provider, a person, is the submitter; the 1000B name is Indiana
// AdminaStar with payer PAY01, and no pay-to loop is written.
TEST_F(BillingProviderLoopsTest, ProviderSubmittedPerson) {
  EXPECT_EQ(Loop("Loop1000A"), (Segments{"NM1*41*1*SMITH*JOHN*Q***46*SUB123",
                                         "PER*IC*Jane Doe*TE*3175550101"}));
  EXPECT_EQ(Loop("Loop1000B"), (Segments{"NM1*40*2*Indiana AdminaStar*****46*PAY01"}));
  EXPECT_EQ(Loop("Loop2000A"), (Segments{"HL*1**20*1"}));
  EXPECT_EQ(Loop("Loop2010AA"),
            (Segments{"NM1*85*1*SMITH*JOHN*Q***XX*1234567893", "N3*2 OAK AVE",
                      "N4*CARMEL*IN*46032", "REF*EI*351234567"}));
  EXPECT_TRUE(Loop("Loop2010AB").empty());
}

TEST_F(BillingProviderLoopsTest, PracticeSubmittedPersonPracticeWithoutComma) {
  // Entity_Type 2 makes the practice the submitter, and EntityType 1 marks the practice as a
  // person.
  UpdateReceiver({{"Entity_Type", std::int64_t{2}}});
  UpdatePractice({{"EntityType", std::int64_t{1}}});
  // Without a comma the whole practice name goes into the first-name element and the last name
  // stays empty.
  EXPECT_EQ(Loop("Loop1000A")[0], "NM1*41*1**FAMILY CARE****46*SUB123");
  // The practice's own phone is used here, not the provider's.
  EXPECT_EQ(Loop("Loop1000A")[1], "PER*IC*Jane Doe*TE*3175550100");
  // No group NPI: the practice's tax ID identifies it, and no tax-ID REF.
  EXPECT_EQ(Loop("Loop2010AA"), (Segments{"NM1*85*1**FAMILY CARE****24*351111111",
                                          "N3*1 MAIN ST", "N4*INDIANAPOLIS*IN*46204"}));
}

// A person-type practice named "Last,First": the blanks around the comma
// belong to neither name.
struct CommaNameCase {
  // Practice name as stored, before any splitting.
  const char* practice_name;
  // The NM1*41 segment expected in loop 1000A.
  const char* submitter;
};

class PracticeNameWithCommaTest : public BillingProviderLoopsTest,
                                  public ::testing::WithParamInterface<CommaNameCase> {};

// Text before the comma becomes the last name and text after it the first name, both trimmed and
// upper-cased; with nothing after the comma the first name is empty.
TEST_P(PracticeNameWithCommaTest, SplitsAtTheComma) {
  UpdateReceiver({{"Entity_Type", std::int64_t{2}}});
  UpdatePractice({{"EntityType", std::int64_t{1}}, {"Practice Name", S(GetParam().practice_name)}});
  EXPECT_EQ(Loop("Loop1000A")[0], GetParam().submitter);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PracticeNameWithCommaTest,
    ::testing::Values(CommaNameCase{"Doe,Jane", "NM1*41*1*DOE*JANE****46*SUB123"},
                      CommaNameCase{"Doe, Jane", "NM1*41*1*DOE*JANE****46*SUB123"},
                      CommaNameCase{"Doe , Jane ", "NM1*41*1*DOE*JANE****46*SUB123"},
                      CommaNameCase{"Family Care,", "NM1*41*1*FAMILY CARE*****46*SUB123"}));

// For a non-person provider, last and first name are joined without a blank into one name, entity
// code 2, in both the submitter and the billing-provider NM1.
TEST_F(BillingProviderLoopsTest, NonPersonProviderJoinsItsNames) {
  UpdateProvider({{"EntityType", std::int64_t{2}},
                  {"Last Name", S("Acme")},
                  {"First Name", S("Clinic")}});
  EXPECT_EQ(Loop("Loop1000A")[0], "NM1*41*2*ACMECLINIC*****46*SUB123");
  EXPECT_EQ(Loop("Loop2010AA")[0], "NM1*85*2*ACMECLINIC*****XX*1234567893");
}

TEST_F(BillingProviderLoopsTest, BillingServiceIsTheSubmitter) {
  // A qzbsp row takes over the submitter loop, and only the digits of its phone are sent:
  // "(317)555-0199" becomes 3175550199.
  p.Add("qzbsp", {{"Practice Name", S("Billing Co")},
                  {"EntityType", std::int64_t{2}},
                  {"Phone", S("(317)555-0199")}});
  EXPECT_EQ(Loop("Loop1000A"), (Segments{"NM1*41*2*BILLING CO*****46*SUB123",
                                         "PER*IC*Jane Doe*TE*3175550199"}));
  // The billing provider stays the provider.
  EXPECT_EQ(Loop("Loop2010AA")[0], "NM1*85*1*SMITH*JOHN*Q***XX*1234567893");
}

// PER*IC*NAME*TE without a number is an invalid segment: the run halts,
// naming whose phone is missing, and keeps no file.
TEST_F(BillingProviderLoopsTest, EmptyProviderPhoneHaltsTheRun) {
  // "( ) -" holds no digits, so it counts as an empty phone.
  UpdateProvider({{"Office", S("( ) -")}});
  p.AddLines(p.AddBillableClaim(), 1);
  // BuildClaimFile still returns true; the halt shows in the deleted working file and the single
  // message.
  EXPECT_TRUE(p.BuildClaimFile());
  EXPECT_FALSE(std::filesystem::exists(p.working_file()));
  EXPECT_EQ(p.ui.MessageTexts(),
            std::vector<std::string>{"Phone number is required for provider DR1, creation halted."});
}

// When the practice is the submitter, its empty phone halts the run just as the provider's empty
// phone does.
TEST_F(BillingProviderLoopsTest, EmptyPracticePhoneHaltsAPracticeSubmittedRun) {
  UpdateReceiver({{"Entity_Type", std::int64_t{2}}});
  UpdatePractice({{"Phone", S("")}});
  p.AddLines(p.AddBillableClaim(), 1);
  EXPECT_TRUE(p.BuildClaimFile());
  EXPECT_FALSE(std::filesystem::exists(p.working_file()));
  EXPECT_EQ(p.ui.MessageTexts(),
            std::vector<std::string>{"Phone number is required for the practice, creation halted."});
}

TEST_F(BillingProviderLoopsTest, AvailityReceiverIsNamedBcbsf) {
  // The receiver's Dialing Suffix AVAILITY replaces the 1000B name with BCBSF; the payer ID stays
  // the same.
  UpdateReceiver({{"Dialing Suffix", S("AVAILITY")}});
  EXPECT_EQ(Loop("Loop1000B")[0], "NM1*40*2*BCBSF*****46*PAY01");
}

// Without an NPI the tax ID moves into NM1 with qualifier 34, and because of that no REF*EI is
// written.
TEST_F(BillingProviderLoopsTest, ProviderWithoutNpiIsIdentifiedByTaxId) {
  UpdateProvider({{"National Provider Identifier", S("")}, {"Federal Tax ID Indicator", false}});
  EXPECT_EQ(Loop("Loop2010AA")[0], "NM1*85*1*SMITH*JOHN*Q***34*351234567");
  EXPECT_TRUE(References().empty());
}

TEST_F(BillingProviderLoopsTest, ProviderWithoutNpiAndEmployerIdGets24) {
  // Here the tax ID indicator keeps its fixture value, and the qualifier is 24 instead of 34.
  UpdateProvider({{"National Provider Identifier", S("")}});
  EXPECT_EQ(Loop("Loop2010AA")[0], "NM1*85*1*SMITH*JOHN*Q***24*351234567");
}

// The billing provider specialty (PRV) of loop 2000A.
struct TaxonomyCase {
  // Case name used for the test's name.
  const char* name;
  // Provider's Taxonomy_Code.
  const char* taxonomy_code;
  // Receiver's GroupPractice flag.
  bool group_practice;
  const char* dual_value;   // nullptr: no dual-taxonomy table; "": table without a row
  const char* group_code;   // nullptr: no group-taxonomy table; "-": table without a row
  // The PRV segment expected after HL in loop 2000A.
  const char* expected_prv; // "" when none
};

class TaxonomyTest : public BillingProviderLoopsTest,
                     public ::testing::WithParamInterface<TaxonomyCase> {};

TEST_P(TaxonomyTest, WritesThePrvTheRulesAllow) {
  const TaxonomyCase& c = GetParam();
  UpdateProvider({{"Taxonomy_Code", S(c.taxonomy_code)}});
  UpdateReceiver({{"GroupPractice", c.group_practice}});
  if (c.dual_value) {
    // The dual-taxonomy table is created only for cases that ask for it; an empty dual_value
    // leaves it without a row.
    app::CreateDualTaxonomyTableIfMissing(PracticeFolder(), p.ui);
    if (*c.dual_value) p.Add("qzDualTaxonomy", {{"CODE", S("CAR1")}, {"VALUE", S(c.dual_value)}});
  }
  if (c.group_code) {
    db::Query create(p.connection());
    // Only created in the cases that have a group code, so the other cases run without a
    // qzGroupTaxonomy table at all.
    create.SetSql("CREATE TABLE qzGroupTaxonomy(\"CODE\" Char(5), \"TaxonomyCode\" Char(10));");
    create.ExecSql();
    if (std::string(c.group_code) != "-") {
      p.Add("qzGroupTaxonomy", {{"CODE", S("CAR1")}, {"TaxonomyCode", S(c.group_code)}});
    }
  }
  const Segments hl_and_prv = Loop("Loop2000A");
  if (*c.expected_prv) {
    EXPECT_EQ(hl_and_prv, (Segments{"HL*1**20*1", c.expected_prv}));
  } else {
    EXPECT_EQ(hl_and_prv, (Segments{"HL*1**20*1"}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TaxonomyTest,
    ::testing::Values(
        TaxonomyCase{"TenCharactersEndingInALetter", "207Q00000X", false, nullptr, nullptr,
                     "PRV*BI*ZZ*207Q00000X"},
        TaxonomyCase{"BlankInsideLeavesNineCharacters", "207Q 0000X", false, nullptr, nullptr, ""},
        TaxonomyCase{"NineCharacters", "207Q0000X", false, nullptr, nullptr, ""},
        TaxonomyCase{"EndingInADigit", "207Q000001", false, nullptr, nullptr, ""},
        TaxonomyCase{"GroupWithoutDualTable", "207Q00000X", true, nullptr, nullptr,
                     "PRV*BI*ZZ*207Q00000X"},
        TaxonomyCase{"GroupDualYes", "207Q00000X", true, "y", nullptr, "PRV*BI*ZZ*207Q00000X"},
        TaxonomyCase{"GroupDualNo", "207Q00000X", true, "N", nullptr, ""},
        TaxonomyCase{"GroupDualWithoutRow", "207Q00000X", true, "", nullptr, ""},
        TaxonomyCase{"DualTableIgnoredWithoutGroup", "207Q00000X", false, "N", nullptr,
                     "PRV*BI*ZZ*207Q00000X"},
        TaxonomyCase{"GroupTaxonomy", "", true, nullptr, "163w00000x", "PRV*BI*ZZ*163W00000X"},
        TaxonomyCase{"GroupTaxonomyEmptyCode", "207Q00000X", true, nullptr, "", ""},
        TaxonomyCase{"GroupTaxonomyWithoutRowFallsBack", "207Q00000X", true, "Y", "-",
                     "PRV*BI*ZZ*207Q00000X"}),
    testing::ByCaseName());

TEST_F(BillingProviderLoopsTest, TaxonomyLookUpBindsTheCarrierCode) {
  // A carrier code that would end a quoted SQL text is only a value.
  p.AddCarrier("O'X", {{"EMC Payor Number", S("PAY02")}});
  // Case CH1 now points at the carrier O'X, whose code contains a quote.
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, {{"Insurance Carrier #1", S("O'X")}});
  UpdateReceiver({{"GroupPractice", true}});
  db::Query create(p.connection());
  create.SetSql("CREATE TABLE qzGroupTaxonomy(\"CODE\" Char(5), \"TaxonomyCode\" Char(10));");
  create.ExecSql();
  p.Add("qzGroupTaxonomy", {{"CODE", S("O'X")}, {"TaxonomyCode", S("163W00000X")}});
  // A different code on CAR1's row; it would show up in the PRV if the lookup used the wrong
  // carrier.
  p.Add("qzGroupTaxonomy", {{"CODE", S("CAR1")}, {"TaxonomyCode", S("999999999X")}});
  p.AddLines(p.AddBillableClaim({{"Insurance Carrier 1", S("O'X")}}), 1);
  // Marks the file as built, so Loop reads this file and does not add the fixture's claim.
  built_ = true;
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(Loop("Loop2000A"), (Segments{"HL*1**20*1", "PRV*BI*ZZ*163W00000X"}));
}

TEST_F(BillingProviderLoopsTest, StoredIndividualNumber) {
  // The number "a-77" is sent as A77 and the qualifier "1c" as 1C: hyphen dropped and upper-cased.
  AddPins("P", {{"Pin Number", S("a-77")}, {"Pin_Qualifier", S("1c")}});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*1C*A77"}));
}

TEST_F(BillingProviderLoopsTest, StoredGroupNumberForAGroupPracticeReceiver) {
  // For a group-practice receiver, the row's Group ID and group qualifier are sent instead of its
  // Pin Number.
  UpdateReceiver({{"GroupPractice", true}});
  AddPins("P", {{"Pin Number", S("P1")},
                {"Pin_Qualifier", S("1C")},
                {"Group ID", S("GRP9")},
                {"Group_Qualifier", S("1b")}});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*1B*GRP9"}));
}

TEST_F(BillingProviderLoopsTest, ReadsOnlyTheProviderRowOfTheCarrier) {
  // A referring provider (or facility) may carry the provider's code.
  AddPins("R", {{"Pin Number", S("REFPIN")}, {"Pin_Qualifier", S("1G")}});
  AddPins("F", {{"Pin Number", S("FACPIN")}, {"Pin_Qualifier", S("LU")}});
  AddPins("P", {{"Pin Number", S("PROVPIN")}, {"Pin_Qualifier", S("G2")}});
  // Of the three rows for CAR1 and DR1, only the P row is read; the R and F rows are skipped.
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*G2*PROVPIN"}));
}

TEST_F(BillingProviderLoopsTest, NumberEqualToTheTaxIdIsNotSentTwice) {
  // After the hyphen is dropped, the number equals the tax ID already sent as REF*EI, so it is not
  // repeated.
  AddPins("P", {{"Pin Number", S("35-1234567")}, {"Pin_Qualifier", S("EI")}});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567"}));
}

TEST_F(BillingProviderLoopsTest, NumberEqualToTheTaxIdWithoutNpi) {
  UpdateProvider({{"National Provider Identifier", S("")}});
  // Without an NPI the tax ID is in NM1, so neither REF*EI nor this equal number is written.
  AddPins("P", {{"Pin Number", S("351234567")}, {"Pin_Qualifier", S("SY")}});
  EXPECT_TRUE(References().empty());
}

TEST_F(BillingProviderLoopsTest, ListedPayersGetTheNumberEvenWhenItIsTheTaxId) {
  UpdateProvider({{"National Provider Identifier", S("")}});
  // Payer BS010 receives the number even though it equals the tax ID.
  UpdateCarrier({{"EMC Payor Number", S("BS010")}});
  AddPins("P", {{"Pin Number", S("351234567")}, {"Pin_Qualifier", S("SY")}});
  EXPECT_EQ(References(), (Segments{"REF*SY*351234567"}));
}

TEST_F(BillingProviderLoopsTest, WithoutAutoCalculationAMissingNumberStaysOut) {
  // The Medicare type and biller code change nothing while auto-calculation is off: the blank P
  // row is sent as nothing and stays blank.
  UpdateCarrier({{"Type", S("Medicare")}, {"Biller_Code", S("BC1")}});
  UpdateProvider({{"Medicare PIN", S("MCR123")}});
  AddPins("P", {});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567"}));
  EXPECT_EQ(PinsField("P", "Pin Number"), "");
  EXPECT_EQ(PinsField("P", "Pin_Qualifier"), "");
}

TEST_F(BillingProviderLoopsTest, AutoCalculationTakesTheCarrierTypeAndWritesBack) {
  AutoCalculatePins();
  UpdateCarrier({{"Type", S("Medicare")}});
  UpdateProvider({{"Medicare PIN", S("MCR123")}});
  AddPins("R", {{"Pin Number", S("")}, {"Pin_Qualifier", S("")}});
  AddPins("P", {});
  // A Medicare carrier takes the provider's Medicare PIN with qualifier 1C.
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*1C*MCR123"}));
  // The values found are stored in the P row.
  EXPECT_EQ(PinsField("P", "Pin Number"), "MCR123");
  EXPECT_EQ(PinsField("P", "Pin_Qualifier"), "1C");
  // The row of another kind keeps what it had.
  EXPECT_EQ(PinsField("R", "Pin Number"), "");
  EXPECT_EQ(PinsField("R", "Pin_Qualifier"), "");
}

TEST_F(BillingProviderLoopsTest, AutoCalculationForAnUnlistedCarrierType) {
  AutoCalculatePins();
  // With the fixture's carrier type, the Commercial PIN is used with qualifier G2.
  UpdateProvider({{"Commercial PIN", S("COM1")}});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*G2*COM1"}));
}

TEST_F(BillingProviderLoopsTest, BillerCodeWinsWithQualifierLu) {
  AutoCalculatePins();
  // A non-empty biller code replaces the stored number and is sent with qualifier LU.
  UpdateCarrier({{"Biller_Code", S("BC1")}});
  AddPins("P", {{"Pin Number", S("P1")}, {"Pin_Qualifier", S("G2")}});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*LU*BC1"}));
}

TEST_F(BillingProviderLoopsTest, EmptyBillerCodeNeverGivesLu) {
  AutoCalculatePins();
  AddPins("P", {{"Pin Number", S("P1")}, {"Pin_Qualifier", S("G2")}});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*G2*P1"}));
}

TEST_F(BillingProviderLoopsTest, NpiOnlyCarrierSendsTheStoredGroupNumber) {
  // The prefix check ignores case: "npi:" marks the carrier as NPI-only.
  UpdateCarrier({{"Practice ID Number", S("npi:")}});
  AddPins("R", {{"Group ID", S("REFGRP")}, {"Group_Qualifier", S("ZZ")}});
  AddPins("P", {{"Group ID", S("G-123")}, {"Group_Qualifier", S("zz")}});
  // Unlike 742, the group number and qualifier are sent as stored, keeping the hyphen and the
  // lower case; the R row's group number is ignored.
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*zz*G-123"}));
}

TEST_F(BillingProviderLoopsTest, NpiOnlyCarrierSwitchedOff) {
  // NPIONLY false switches this off even with the "NPI:" prefix, so the stored PIN is sent as
  // usual.
  UpdateCarrier({{"Practice ID Number", S("NPI:")}, {"NPIONLY", false}});
  AddPins("P", {{"Pin Number", S("P1")}, {"Pin_Qualifier", S("G2")}});
  EXPECT_EQ(References(), (Segments{"REF*EI*351234567", "REF*G2*P1"}));
}

TEST_F(BillingProviderLoopsTest, IllinoisMedicaidGetsThePayToProvider) {
  // An Illinois Medicaid carrier adds the pay-to loop 2010AB: practice name, tax ID with qualifier
  // 24, practice address, and the provider's payee number as REF*1D.
  UpdateCarrier({{"Type", S("Medicaid")}, {"State", S("IL")}});
  UpdateProvider({{"Payee_Number", S("PAYEE123")}});
  EXPECT_EQ(Loop("Loop2010AB"),
            (Segments{"NM1*87*2*Family Care*****24*351111111", "N3*1 MAIN ST",
                      "N4*INDIANAPOLIS*IN*46204", "REF*1D*PAYEE123"}));
}

TEST_F(BillingProviderLoopsTest, PayToProviderOfAGroupWithNpi) {
  // The provider's class G1 has an NPI in qzpcl, which replaces the tax ID in NM1; the tax ID
  // moves to REF*EI, and the empty payee number gives no REF*1D.
  p.Add("qzpcl", {{"ID", S("G1")}, {"National Provider Identifier", S("1111111112")}});
  UpdateProvider({{"Class", S("G1")}, {"Payee_Number", S("")}});
  UpdateCarrier({{"Type", S("Medicaid")}, {"State", S("IL")}});
  EXPECT_EQ(Loop("Loop2010AB"),
            (Segments{"NM1*87*2*Family Care*****XX*1111111112", "N3*1 MAIN ST",
                      "N4*INDIANAPOLIS*IN*46204", "REF*EI*351111111"}));
}

}  // namespace
}  // namespace emc::x12
