// The claim file builder over a small practice: which claims it writes and
// under which transaction set, the records it insists on, the split of long
// claims, the waiting window, and what a failed or empty run leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "practice_db/claim_selection.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"
#include "tests/support/billing_practice.h"
#include "x12_837/claim_file_builder.h"
#include "x12_837/claim_file_check.h"
#include "x12_837/claim_file_conversion.h"
#include "x12_837/value_format.h"

namespace emc::x12 {
namespace {

using testing::BillingPractice;
using testing::Fields;

std::string S(const char* text) { return text; }

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;
       start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  if (start < text.size()) parts.push_back(text.substr(start));
  return parts;
}

class BuilderTest : public ::testing::Test {
 protected:
  // The segments of the file that would be sent, without their "~".
  std::vector<std::string> SentSegments() {
    return Split(SendFileText(MatchFileText(testing::ReadFile(p.working_file()))), "~");
  }

  std::vector<std::string> SegmentsStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& segment : SentSegments()) {
      if (segment.rfind(prefix, 0) == 0) found.push_back(segment);
    }
    return found;
  }

  int TransactionSets() { return static_cast<int>(SegmentsStartingWith("ST*").size()); }

  // Nothing of the run is left in the EMC folder.
  void ExpectNoFiles() {
    EXPECT_FALSE(std::filesystem::exists(p.working_file()));
    for (const char* stage : {"ANSI1.TMP", "ANSI2.TMP", "ANSI3.TMP"}) {
      EXPECT_FALSE(std::filesystem::exists(p.emc_folder() / stage)) << stage;
    }
  }

  void ExpectNoFileCreatedDialog() {
    EXPECT_FALSE(p.dialog.ClaimFileCreated);
    EXPECT_EQ(p.dialog.lbStatus, "No transmission file was created.");
    EXPECT_FALSE(p.dialog.send_now_enabled);
    EXPECT_FALSE(p.dialog.send_later_enabled);
    EXPECT_EQ(p.dialog.OkClick(), base::DialogResult::kCancel);
  }

  BillingPractice p;
};

TEST_F(BuilderTest, WritesTheFileToSendOfTwoBillingProviders) {
  p.AddProvider("DR2", {{"Last Name", S("Jones")}, {"National Provider Identifier", S("1098765430")}});
  p.AddLines(p.AddBillableClaim(), 1);
  p.AddLines(p.AddBillableClaim(), 2);
  p.AddLines(p.AddBillableClaim({{"Provider", S("DR2")}}), 1);

  ASSERT_TRUE(p.BuildClaimFile());

  const std::string sent = SendFileText(MatchFileText(testing::ReadFile(p.working_file())));
  const std::string isa =
      "ISA*00*          *00*          *ZZ*SENDER1        *ZZ*RECEIVER1      *240305*1030*U*"
      "00401*000000007*1*P*:~";
  // Each claim: its subscriber level (2000B), subscriber and payer (2010BA,
  // 2010BB), the claim (2300, CLM02 the total of its lines) and one 2400
  // per line. SE01 counts ST to SE; HL numbers start again in every set.
  const std::string claim_head =
      "SBR*P*18*******CI~"
      "NM1*IL*1*DOE*ANN~"
      "DMG*D8*19600402*F~"
      "NM1*PR*2*CARRIER CAR1*****PI*PAY01~";
  const std::string claim_tail = "***::1*N*C*N*N~CRC*75*Y*IH~CRC*ZZ*N*NU~HI*BK:25000~";
  const auto line = [](int number, int entry) {
    return "LX*" + std::to_string(number) +
           "~SV1*HC:99213*100*UN~DTP*472*D8*20240305~REF*6R*" + std::to_string(entry) + "~";
  };
  const std::string billing_provider =
      "PER*IC*JANE DOE*TE*3175550101~"
      "NM1*40*2*INDIANA ADMINASTAR*****46*PAY01~"
      "HL*1**20*1~";
  const std::string set1 =
      "GS*HC*APPSEND*APPRECV*20240305*103000*71*X*004010X098A1~"
      "ST*837*000000001~"
      "BHT*0019*00*71*20240305*103000*CH~"
      "REF*87*004010X098A1~"
      "NM1*41*1*SMITH*JOHN*Q***46*SUB123~" +
      billing_provider +
      "NM1*85*1*SMITH*JOHN*Q***XX*1234567893~"
      "N3*2 OAK AVE~"
      "N4*CARMEL*IN*46032~"
      "REF*EI*351234567~"
      "HL*2*1*22*0~" + claim_head + "CLM*CH1*100" + claim_tail + line(1, 1) +
      "HL*3*1*22*0~" + claim_head + "CLM*CH1*200" + claim_tail + line(1, 2) + line(2, 3) +
      "SE*42*000000001~"
      "GE*1*71~";
  const std::string set2 =
      "GS*HC*APPSEND*APPRECV*20240305*103000*72*X*004010X098A1~"
      "ST*837*000000002~"
      "BHT*0019*00*72*20240305*103000*CH~"
      "REF*87*004010X098A1~"
      "NM1*41*1*JONES*JOHN*Q***46*SUB123~" +
      billing_provider +
      "NM1*85*1*JONES*JOHN*Q***XX*1098765430~"
      "N3*2 OAK AVE~"
      "N4*CARMEL*IN*46032~"
      "REF*EI*351234567~"
      "HL*2*1*22*0~" + claim_head + "CLM*CH1*100" + claim_tail + line(1, 4) +
      "SE*25*000000002~"
      "GE*1*72~";
  EXPECT_EQ(sent, isa + set1 + set2 + "IEA*2*000000007~");
  EXPECT_TRUE(p.dialog.ClaimFileCreated);
  EXPECT_EQ(p.dialog.lbStatus, "Claims file created successfully.");
  EXPECT_TRUE(p.ui.messages().empty());
  EXPECT_FALSE(std::filesystem::exists(p.emc_folder() / "ANSI1.TMP"));
}

TEST_F(BuilderTest, MatchFileLinesCarryTheirHeaderLabels) {
  p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());

  const std::vector<std::string> lines = Split(MatchFileText(testing::ReadFile(p.working_file())), "\r\n");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"CONTROL HDR", "ISA*"},  {"GROUP HDR", "GS*"},    {"TRN SET HDR", "ST*"},
      {"HIER HDR", "BHT*"},     {"TRANS HDR", "REF*87"}, {"LOOP1000A", "NM1*41"},
      {"LOOP1000A", "PER*"},    {"LOOP1000B", "NM1*40"}, {"LOOP2000A", "HL*"},
      {"LOOP2010AA", "NM1*85"}, {"LOOP2010AA", "N3*"},   {"LOOP2010AA", "N4*"},
      {"LOOP2010AA", "REF*EI"}};
  ASSERT_GE(lines.size(), expected.size() + 3);
  for (std::size_t n = 0; n < expected.size(); ++n) {
    std::string label = expected[n].first;
    label.resize(20, ' ');
    EXPECT_EQ(lines[n].substr(0, 21 + expected[n].second.size()),
              label + "\f" + expected[n].second)
        << "line " << n;
  }
  // The trailers end the file; whatever a claim's loops put before them,
  // each trailer line holds its label in front of its segment.
  const std::size_t last = lines.size() - 1;
  EXPECT_NE(lines[last - 2].find("TRN SET FTR         \fSE*"), std::string::npos);
  EXPECT_EQ(lines[last - 1], "GROUP FTR           \fGE*1*71");
  EXPECT_EQ(lines[last], "CONTROL FTR         \fIEA*1*000000007");
}

TEST_F(BuilderTest, ClaimsOfOneProviderShareATransactionSet) {
  for (int n = 0; n < 3; ++n) p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(TransactionSets(), 1);
  EXPECT_EQ(SegmentsStartingWith("IEA*"), std::vector<std::string>{"IEA*1*000000007"});
}

// A transaction set holds at most as many claims as it may (5,000; two
// here): the claims past that go into further sets of the same group, each
// a whole set of its own with the billing provider loops of the first.
TEST_F(BuilderTest, AGroupWithMoreClaimsThanASetHoldsGetsMoreSets) {
  p.Update("qzpat", "PRIMARY", {S("CH1")},
           {{"Street 1", S("12 Elm St")}, {"City", S("Indianapolis")}, {"State", S("IN")},
            {"Zip Code", S("46204")}});
  for (int n = 0; n < 5; ++n) {
    p.AddLines(p.AddBillableClaim(), 1,
               {{"Place of Service", S("11")}, {"Units", 1.0}, {"Diagnosis 1", true}});
  }
  ASSERT_TRUE(p.BuildClaimFile(db::ClaimRunKind::Primary("RIR1"), 2));
  EXPECT_THAT(Check837File(p.working_file()), ::testing::IsEmpty());

  EXPECT_EQ(SegmentsStartingWith("GS*").size(), 1u);
  EXPECT_EQ(SegmentsStartingWith("ST*"),
            (std::vector<std::string>{"ST*837*000000001", "ST*837*000000002", "ST*837*000000003"}));
  EXPECT_EQ(SegmentsStartingWith("GE*"), std::vector<std::string>{"GE*3*71"});
  EXPECT_EQ(SegmentsStartingWith("IEA*"), std::vector<std::string>{"IEA*1*000000007"});
  std::vector<std::string> references;
  for (const std::string& bht : SegmentsStartingWith("BHT*")) references.push_back(Split(bht, "*")[3]);
  EXPECT_EQ(references, (std::vector<std::string>{"71", "71-2", "71-3"}));
  EXPECT_EQ(SegmentsStartingWith("REF*87*").size(), 3u);
  // Every set has the billing provider loops of the first, its hierarchy
  // numbered from 1, its claims and its segment count.
  const std::vector<std::string> billing = SegmentsStartingWith("NM1*85*");
  ASSERT_EQ(billing.size(), 3u);
  EXPECT_EQ(billing[1], billing[0]);
  EXPECT_EQ(billing[2], billing[0]);
  EXPECT_EQ(SegmentsStartingWith("HL*"),
            (std::vector<std::string>{"HL*1**20*1", "HL*2*1*22*0", "HL*3*1*22*0", "HL*1**20*1",
                                      "HL*2*1*22*0", "HL*3*1*22*0", "HL*1**20*1", "HL*2*1*22*0"}));
  std::vector<int> claims_per_set;
  for (const std::string& segment : SentSegments()) {
    if (segment.starts_with("ST*")) claims_per_set.push_back(0);
    if (segment.starts_with("CLM*")) ++claims_per_set.back();
  }
  EXPECT_EQ(claims_per_set, (std::vector<int>{2, 2, 1}));
}

TEST_F(BuilderTest, UniqueSubmissionNumberExtendsTheControlNumbers) {
  p.Update("qzecr", "PRIMARY", {S("RIR1")}, {{"Unique_Submission_Number", std::int64_t{1234567}}});
  p.dm().tblEMCReceiverX12.FindKey({S("RIR1")});
  p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(SegmentsStartingWith("GE*"), std::vector<std::string>{"GE*1*7123451"});
  EXPECT_EQ(SegmentsStartingWith("IEA*"), std::vector<std::string>{"IEA*1*000712345"});
}

// How the claim receiver's "GroupPractice" decides whether claims of two
// providers of one group share the billing provider loop.
struct GroupCase {
  const char* group_practice;  // "True", "False" or "" (unset)
  const char* class_1;         // the providers' "Class" ("" none)
  const char* class_2;
  int transaction_sets;
};

class GroupPracticeTest : public BuilderTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupPracticeTest, DecidesWhetherProvidersShareASet) {
  const GroupCase& c = GetParam();
  if (*c.group_practice) {
    p.Update("qzecr", "PRIMARY", {S("RIR1")},
             {{"GroupPractice", std::string(c.group_practice) == "True"}});
  }
  p.Add("qzpcl", {{"ID", S("G1")}, {"National Provider Identifier", S("1111111112")}});
  p.Add("qzpcl", {{"ID", S("G2")}, {"National Provider Identifier", S("2222222220")}});
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Class", S(c.class_1)}});
  p.AddProvider("DR2", {{"Class", S(c.class_2)}});
  p.AddLines(p.AddBillableClaim(), 1);
  p.AddLines(p.AddBillableClaim({{"Provider", S("DR2")}}), 1);

  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(TransactionSets(), c.transaction_sets);
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, GroupPracticeTest,
    ::testing::Values(GroupCase{"True", "", "", 1}, GroupCase{"True", "G1", "G1", 1},
                      GroupCase{"True", "G1", "G2", 2}, GroupCase{"False", "", "", 2},
                      GroupCase{"False", "G1", "G1", 1}, GroupCase{"False", "G1", "G2", 2},
                      GroupCase{"", "", "", 2}, GroupCase{"", "G1", "G1", 2}),
    [](const ::testing::TestParamInfo<GroupCase>& info) {
      const GroupCase& c = info.param;
      return testing::NameFrom(c.group_practice) + "Classes" + testing::NameFrom(c.class_1) +
             testing::NameFrom(c.class_2);
    });

TEST_F(BuilderTest, GroupIdFromAnEmcIdThatBeginsWithGrp) {
  p.Update("qzecr", "PRIMARY", {S("RIR1")}, {{"GroupPractice", false}});
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"EMC ID", S("GRP01")}});
  p.AddProvider("DR2", {{"EMC ID", S("GRP01")}});
  p.AddProvider("DR3", {{"EMC ID", S("X0001")}});
  p.AddLines(p.AddBillableClaim(), 1);
  p.AddLines(p.AddBillableClaim({{"Provider", S("DR2")}}), 1);
  p.AddLines(p.AddBillableClaim({{"Provider", S("DR3")}}), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(TransactionSets(), 2);
}

TEST_F(BuilderTest, ClassNpiIsTheBillingNpiOfAPracticeSubmittedRun) {
  p.Update("qzecr", "PRIMARY", {S("RIR1")}, {{"Entity_Type", std::int64_t{2}}});
  p.Add("qzpcl", {{"ID", S("G1")}, {"National Provider Identifier", S("1111111112")}});
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Class", S("G1")}});
  p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(SegmentsStartingWith("NM1*85"),
            std::vector<std::string>{"NM1*85*2*FAMILY CARE*****XX*1111111112"});
}

TEST_F(BuilderTest, ClaimsOfAnotherProgramAreLeftOutSilently) {
  p.AddReceiver("OTH", "OTHERPROGRAM");
  p.AddReceiver("RIR2", "ansi837-other");  // the same program, in other letters
  p.AddLines(p.AddBillableClaim({{"EMC Receiver 1", S("OTH")}}), 1);
  p.AddLines(p.AddBillableClaim({{"EMC Receiver 1", S("NONE")}}), 1);
  p.AddLines(p.AddBillableClaim({{"EMC Receiver 1", S("RIR2")}}), 1);
  p.AddLines(p.AddBillableClaim(), 1);

  ASSERT_TRUE(p.BuildClaimFile());
  // RIR1 and RIR2 share the program: two receivers, two sets; OTH is gone.
  EXPECT_EQ(TransactionSets(), 2);
  EXPECT_EQ(p.dm().BilledEntryList.size(), 2u);
  EXPECT_TRUE(p.ui.messages().empty());
}

TEST_F(BuilderTest, AClaimWithoutReceiverIsNotOfTheRunAndLeftOutSilently) {
  p.AddLines(p.AddBillableClaim({{"EMC Receiver 1", S("")}}), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  ExpectNoFiles();
  ExpectNoFileCreatedDialog();
  EXPECT_TRUE(p.ui.messages().empty());
}

// A claim ready for the run that lacks what a claim file needs stays out,
// and the person is told which claim and why: nothing is dropped silently.
struct LeftOutCase {
  const char* name;
  std::function<std::int64_t(BillingPractice&)> make;  // returns the claim number
  const char* chart;
  const char* why;
};

class LeftOutClaimTest : public BuilderTest, public ::testing::WithParamInterface<LeftOutCase> {};

TEST_P(LeftOutClaimTest, NamesTheClaimAndWritesTheOthers) {
  p.AddLines(p.AddBillableClaim(), 1);
  const std::int64_t claim = GetParam().make(p);
  ASSERT_TRUE(p.BuildClaimFile()) << p.ui.MessageTexts().back();
  EXPECT_TRUE(std::filesystem::exists(p.working_file()));
  EXPECT_EQ(SegmentsStartingWith("CLM*").size(), 1u);
  ASSERT_EQ(p.ui.messages().size(), 1u);
  EXPECT_EQ(p.ui.messages()[0].kind, base::MessageKind::kWarning);
  EXPECT_EQ(p.ui.messages()[0].text,
            "These claims are ready to bill but were left out of the claims file:\r\nClaim " +
                std::to_string(claim) + " of chart " + GetParam().chart + ": " + GetParam().why +
                ".");
}

INSTANTIATE_TEST_SUITE_P(
    Claims, LeftOutClaimTest,
    ::testing::Values(
        LeftOutCase{"NoLines", [](BillingPractice& p) { return p.AddBillableClaim(); }, "CH1",
                    "it has no service lines"},
        LeftOutCase{"UnknownCarrier",
                    [](BillingPractice& p) {
                      const std::int64_t claim =
                          p.AddBillableClaim({{"Insurance Carrier 1", S("NOPE")}});
                      p.AddLines(claim, 1);
                      return claim;
                    },
                    "CH1", "its insurance carrier NOPE does not exist"},
        LeftOutCase{"NoChart",
                    [](BillingPractice& p) {
                      const std::int64_t claim = p.AddBillableClaim({{"Chart Number", S("")}});
                      p.AddLines(claim, 1);
                      return claim;
                    },
                    "", "it has no chart number"},
        LeftOutCase{"ChartLongerThanTheLabels",
                    [](BillingPractice& p) {
                      // Another program wrote the chart number past the
                      // field's size, where this one never would.
                      const std::int64_t claim = p.AddBillableClaim();
                      p.AddLines(claim, 1);
                      db::Query longer(p.connection());
                      longer.SetSql("UPDATE qzcla SET \"Chart Number\" = 'CHART0009' WHERE "
                                    "\"Claim Number\" = ?");
                      longer.Bind(1, claim);
                      longer.ExecSql();
                      return claim;
                    },
                    "CHART0009", "its chart number is longer than 8 characters"},
        LeftOutCase{"NoCase",
                    [](BillingPractice& p) {
                      const std::int64_t claim =
                          p.AddBillableClaim({{"Case Number", std::int64_t{5}}});
                      p.AddLines(claim, 1);
                      return claim;
                    },
                    "CH1", "its case 5 of chart CH1 does not exist"}),
    testing::ByCaseName());

// Every record a written claim needs; the first one missing stops the run.
struct MissingCase {
  const char* name;
  std::function<void(BillingPractice&)> make;
  const char* message;
};

class MissingRecordTest : public BuilderTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingRecordTest, StopsTheRunAndKeepsNoFile) {
  // A good claim first: it is not sent either.
  p.AddLines(p.AddBillableClaim(), 1);
  GetParam().make(p);

  EXPECT_FALSE(p.BuildClaimFile());
  ExpectNoFiles();
  ExpectNoFileCreatedDialog();
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(p.ui.messages().back().kind, base::MessageKind::kError);
  EXPECT_FALSE(p.ui.busy());
  EXPECT_EQ(p.ui.progress_ended, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Records, MissingRecordTest,
    ::testing::Values(
        MissingCase{"ClaimsProvider",
                    [](BillingPractice& p) {
                      p.AddLines(p.AddBillableClaim({{"Provider", S("NOPE")}}), 1);
                    },
                    "Error: Could not find Claims Provider information for NOPE, creation "
                    "halted."},
        MissingCase{"Patient",
                    [](BillingPractice& p) {
                      const std::int64_t kase = p.AddCase("CH2");
                      p.AddLines(p.AddBillableClaim({{"Chart Number", S("CH2")},
                                                     {"Case Number", kase}}),
                                 1);
                    },
                    "Error: Could not find Patient information for CH2, creation halted."},
        MissingCase{"CaseOfTheLine",
                    [](BillingPractice& p) {
                      p.AddLines(p.AddBillableClaim(), 1, {{"Case Number", std::int64_t{9}}});
                    },
                    "Error: Could not find Case information for 9, creation halted."},
        MissingCase{"Insured",
                    [](BillingPractice& p) {
                      // The line's case belongs to a chart without a patient.
                      const std::int64_t kase = p.AddCase("CH3", {{"Insured #1", S("NOBODY")}});
                      p.AddLines(p.AddBillableClaim(), 1,
                                 {{"Chart Number", S("CH3")}, {"Case Number", kase}});
                    },
                    "Error: Could not find Insured or Patient information for CH3, creation "
                    "halted."},
        MissingCase{"OtherInsured",
                    [](BillingPractice& p) {
                      const std::int64_t kase = p.AddCase("CH3", {{"Insured #1", S("CH1")}});
                      p.AddLines(p.AddBillableClaim(), 1,
                                 {{"Chart Number", S("CH3")}, {"Case Number", kase}});
                    },
                    "Error: Could not find Other Insured or Patient information for CH3, "
                    "creation halted."},
        MissingCase{"CaseProvider",
                    [](BillingPractice& p) {
                      const std::int64_t kase =
                          p.AddCase("CH1", {{"Assigned Provider", S("NOPE")}});
                      p.AddLines(p.AddBillableClaim({{"Case Number", kase}}), 1);
                    },
                    "Error: Could not find Case Provider information for NOPE, creation "
                    "halted."},
        MissingCase{"Diagnosis",
                    [](BillingPractice& p) {
                      p.AddLines(p.AddBillableClaim({{"Diagnosis Code 1", S("999.99")}}), 1);
                    },
                    "Error: Could not find Diagnosis 1 information for CH1 Case 1, creation "
                    "halted."},
        MissingCase{"Procedure",
                    [](BillingPractice& p) {
                      p.AddLines(p.AddBillableClaim(), 1, {{"Procedure Code", S("00000")}});
                    },
                    "Error: Could not find Procedure information for 00000, creation "
                    "halted."}),
    testing::ByCaseName());

// A claim whose primary payer has paid its first line: open for the
// secondary payer.
std::int64_t AddSecondaryClaim(BillingPractice& p, const Fields& extra = {}) {
  Fields fields = {{"EMC Receiver 2", S("RIR1")},
                   {"Insurance Carrier 2", S("CAR1")},
                   {"Insurance Carrier 1", S("CAR0")},
                   {"Secondary Billing Method", S("E")},
                   {"Claim Status 2", S("1")}};
  fields.insert(fields.end(), extra.begin(), extra.end());
  return p.AddBillableClaim(fields);
}

// The primary payer's payment, posted to the claim: it dates the lines'
// adjudication in the secondary file.
void AddPrimaryPayment(BillingPractice& p, std::int64_t claim) {
  p.AddLine(claim, {{"Transaction Type", S("I")},
                    {"Amount", -60.0},
                    {"Date From", base::Date{2024, 3, 20}},
                    {"Insurance 1 Responsible", false}});
}

const Fields kPaidPartly = {{"Insurance 1 Paid", true},
                            {"Insurance 2 Responsible", true},
                            {"Insurance 1 Amount Paid", -60.0}};

TEST_F(BuilderTest, SecondaryRunNeedsThePrimaryCarrier) {
  p.AddLines(AddSecondaryClaim(p, {{"Insurance Carrier 1", S("NOPE")}}), 1, kPaidPartly);
  EXPECT_FALSE(p.BuildClaimFile(testing::SecondaryRun()));
  ExpectNoFiles();
  EXPECT_EQ(p.ui.MessageTexts(),
            std::vector<std::string>{"Error: Could not find Primary Insurance information for "
                                     "NOPE, creation halted."});
}

TEST_F(BuilderTest, SecondaryRunWritesOnlyTheLinesThePrimaryLeftOpen) {
  p.AddCarrier("CAR0");
  const std::int64_t claim = AddSecondaryClaim(p);
  const std::int64_t open = p.AddLine(claim, kPaidPartly);
  p.AddLine(claim, {{"Insurance 1 Paid", true},
                    {"Insurance 2 Responsible", true},
                    {"Insurance 1 Amount Paid", -100.0}});
  p.AddLine(claim, {{"Insurance 1 Paid", false}, {"Insurance 2 Responsible", true}});
  AddPrimaryPayment(p, claim);

  ASSERT_TRUE(p.BuildClaimFile(testing::SecondaryRun()));
  EXPECT_EQ(p.dm().BilledEntryList, std::vector<std::int64_t>{open});
  EXPECT_TRUE(p.dialog.ClaimFileCreated);
}

TEST_F(BuilderTest, SecondaryClaimPaidInFullByThePrimaryIsLeftOut) {
  p.AddCarrier("CAR0");
  p.AddLine(AddSecondaryClaim(p), {{"Insurance 1 Paid", true},
                                   {"Insurance 2 Responsible", true},
                                   {"Insurance 1 Amount Paid", -100.0}});
  ASSERT_TRUE(p.BuildClaimFile(testing::SecondaryRun()));
  ExpectNoFileCreatedDialog();
}

TEST_F(BuilderTest, HaltedRunWritesEveryClaimThenKeepsNoFile) {
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Date of Birth", db::Value{}}});
  p.AddLines(p.AddBillableClaim(), 1);
  p.AddLines(p.AddBillableClaim(), 1);

  EXPECT_TRUE(p.BuildClaimFile());
  ExpectNoFiles();
  ExpectNoFileCreatedDialog();
  // One message for each claim that lacks the date: the walk went on.
  ASSERT_EQ(p.ui.messages().size(), 2u);
  for (const auto& message : p.ui.messages()) {
    EXPECT_EQ(message.text.rfind("Date of Birth is required for patient", 0), 0u) << message.text;
    EXPECT_TRUE(message.text.ends_with(", creation halted.")) << message.text;
  }
}

TEST_F(BuilderTest, SplitsAClaimAtTheCarriersLimit) {
  const std::int64_t claim = p.AddBillableClaim();
  p.AddLines(claim, 120);

  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(p.Count("qzcla", "Chart Number", S("CH1")), 3);
  EXPECT_EQ(p.LinesOfClaim(claim).size(), 50u);
  EXPECT_EQ(p.LinesOfClaim(claim + 1).size(), 50u);
  EXPECT_EQ(p.LinesOfClaim(claim + 2).size(), 20u);
  EXPECT_EQ(p.dm().BilledEntryList.size(), 120u);
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{std::string(db::kClaimSplitMessage)});
  EXPECT_EQ(p.ui.messages()[0].kind, base::MessageKind::kInformation);
  EXPECT_TRUE(p.dialog.ClaimFileCreated);
}

TEST_F(BuilderTest, CarrierLimitOverridesTheDefault) {
  p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"EMC Max Transactions", std::int64_t{4}}});
  const std::int64_t claim = p.AddBillableClaim();
  p.AddLines(claim, 6);
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(p.LinesOfClaim(claim).size(), 4u);
  EXPECT_EQ(p.LinesOfClaim(claim + 1).size(), 2u);
}

TEST_F(BuilderTest, ShowsTheWaitingWindowInWholePercent) {
  for (int n = 0; n < 3; ++n) p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_EQ(p.ui.progress_caption, "Please Wait...");
  EXPECT_EQ(p.ui.progress_text,
            "Generating transmission file, please wait.\r\n"
            "Depending on the size of your data set this could take several minutes.");
  EXPECT_EQ(p.ui.progress_positions, (std::vector<int>{0, 33, 67, 100}));
  EXPECT_EQ(p.ui.progress_begun, 1);
  EXPECT_EQ(p.ui.progress_ended, 1);
  EXPECT_FALSE(p.ui.busy());
}

TEST_F(BuilderTest, RebillRunWithoutClaimsSaysSo) {
  ASSERT_TRUE(p.BuildClaimFile(testing::RebillRun()));
  ExpectNoFiles();
  ExpectNoFileCreatedDialog();
  EXPECT_EQ(p.ui.MessageTexts(),
            std::vector<std::string>{"No transmission file was created.  No transactions were found"});
}

TEST_F(BuilderTest, RebillRunLeavesOutClaimsThePayerPaid) {
  p.AddLines(p.AddBillableClaim(), 1, {{"Insurance 1 Paid", true}});
  const std::int64_t unpaid = p.AddBillableClaim();
  p.AddLines(unpaid, 1);
  ASSERT_TRUE(p.BuildClaimFile(testing::RebillRun()));
  EXPECT_EQ(p.dm().BilledEntryList, p.LinesOfClaim(unpaid));
}

TEST_F(BuilderTest, AnUnwritableFolderIsAnError) {
  p.AddLines(p.AddBillableClaim(), 1);
  std::filesystem::create_directories(p.emc_folder() / "ANSI.XMT");  // a folder in the way
  x12::TANSIFile file(p.emc_folder());
  const x12::ClaimFileOutcome outcome = x12::BuildClaimFile(
      file, x12::ClaimFileRun{p.dm(), p.ui, p.clock(), p.dialog, testing::PrimaryRun()});
  EXPECT_FALSE(outcome.walked);
  ASSERT_EQ(outcome.conditions.size(), 1u);
  EXPECT_EQ(outcome.conditions[0].kind, base::MessageKind::kError);
  EXPECT_EQ(outcome.conditions[0].message.rfind("Error: ", 0), 0u);
  EXPECT_TRUE(p.ui.messages().empty()) << "the builder shows nothing itself";
  ExpectNoFileCreatedDialog();
}

// Separators inside stored values never split or shift an element.
TEST_F(BuilderTest, SeparatorsInPracticeValuesKeepTheSegmentsWhole) {
  p.Update("qzecr", "PRIMARY", {S("RIR1")},
           {{"Name", S("Ind*iana:Admina~Star")},
            {"Office_Contact", S("Jane*Doe:~")},
            {"Submitter ID 2", S("SUB*1:2~3")}});
  p.Update("qzphy", "PRIMARY", {S("DR1")},
           {{"Last Name", S("Sm*ith")}, {"Street 1", S("2 Oak~Ave*")}, {"Office", S("3*1:7~")}});
  p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());

  const std::vector<std::string> segments = SentSegments();
  const std::vector<std::string> lines = Split(testing::ReadFile(p.working_file()), "\r\n");
  EXPECT_EQ(segments.size(), lines.size());  // one segment a line, none split
  EXPECT_EQ(SegmentsStartingWith("NM1*41"),
            std::vector<std::string>{"NM1*41*1*SMITH*JOHN*Q***46*SUB 1 2 3"});
  EXPECT_EQ(SegmentsStartingWith("PER*"), std::vector<std::string>{"PER*IC*JANE DOE*TE*317"});
  EXPECT_EQ(SegmentsStartingWith("NM1*40"),
            std::vector<std::string>{"NM1*40*2*IND IANA ADMINA STAR*****46*PAY01"});
  EXPECT_EQ(SegmentsStartingWith("N3*"), std::vector<std::string>{"N3*2 OAKAVE"});
}

// Every value, however a loop cleans it, goes into the file in plain
// upper-case ASCII and within its element's 4010 size.
TEST_F(BuilderTest, ValuesAreTransliteratedAndCutToTheirSizes) {
  p.Update("qzpat", "PRIMARY", {S("CH1")},
           {{"Last Name", std::string("Muñoz-") + std::string(40, 'x')},
            {"First Name", S("José")},
            {"Street 1", std::string("Straße ") + std::string(60, '9')},
            {"City", std::string("São Paulo do Sul ") + std::string(30, 'z')}});
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Last Name", S("Peña")}});
  p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  EXPECT_TRUE(p.ui.messages().empty()) << p.ui.MessageTexts()[0];

  const std::vector<std::string> subscribers = SegmentsStartingWith("NM1*IL");
  ASSERT_EQ(subscribers.size(), 1u);
  EXPECT_EQ(subscribers[0].substr(0, 15), "NM1*IL*1*MUNOZ-");
  EXPECT_NE(subscribers[0].find("*JOSE"), std::string::npos) << subscribers[0];
  EXPECT_EQ(SegmentsStartingWith("NM1*85")[0].substr(0, 14), "NM1*85*1*PENA*");
  for (const std::string& segment : SentSegments()) {
    for (char c : segment) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << segment;
  }
  for (const std::string& segment : SegmentsStartingWith("NM1*")) {
    EXPECT_LE(ElementAt(segment, 3).size(), 35u) << segment;
  }
  const std::vector<std::string> streets = SegmentsStartingWith("N3*STRASSE");
  ASSERT_FALSE(streets.empty());
  EXPECT_LE(streets[0].size(), 3u + 55u);
  const std::vector<std::string> cities = SegmentsStartingWith("N4*SAO PAULO");
  ASSERT_FALSE(cities.empty());
  EXPECT_LE(ElementAt(cities[0], 1).size(), 30u);
}

// A name of which nothing can be written would leave a required element
// empty: the run halts and says which value, and keeps no file.
TEST_F(BuilderTest, AValueWithoutAnyWritableCharacterHaltsTheRun) {
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"First Name", S("李")}});
  p.AddLines(p.AddBillableClaim(), 1);
  ASSERT_TRUE(p.BuildClaimFile());
  ExpectNoFiles();
  ExpectNoFileCreatedDialog();
  EXPECT_EQ(p.ui.MessageTexts(),
            std::vector<std::string>{"NM104 of Loop2010BA CH1 has no character that a claim file "
                                     "can carry, creation halted."});
}

}  // namespace
}  // namespace emc::x12
