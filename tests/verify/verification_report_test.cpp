#include "verify/verification_report.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "practice_db/claim_selection.h"
#include "reports/report_viewer.h"
#include "reports/text_renderer.h"
#include "tests/support/billing_practice.h"
#include "tests/support/case_name.h"
#include "tests/support/selection_as_claim_run.h"

namespace emc::verify {
namespace {

using base::Answer;
using reports::PreparedReport;
using reports::PrintedBand;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::BillingPractice;
using testing::Fields;

std::string S(const char* text) { return text; }

// The texts of item `item` of every printed band `band`, in print order.
std::vector<std::string> Column(const PreparedReport& report, std::string_view band,
                                std::string_view item) {
  std::vector<std::string> texts;
  for (const PrintedBand* printed : report.BandsNamed(band)) texts.push_back(printed->TextOf(item));
  return texts;
}

// The line of `text` that holds `needle`, or "" when none does.
std::string LineWith(const std::string& text, const std::string& needle) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(needle) != std::string::npos) return line;
  }
  return "";
}

// A claim run of the billing practice up to the verification report: the
// selection is answered without limits, the report is asked for ("Yes")
// and recorded, and the run stops there ("No" to going on).
class VerificationReportTest : public ::testing::Test {
 protected:
  VerificationReportTest() {
    p.Add("qzdia", {{"Code 1", S("401.9")}, {"Code 2", S("I10")}, {"Description", S("Hypertension")}});
    p.Add("qzpro", {{"Code 1", S("93000")}, {"Description", S("ECG")}});
  }

  db::TdmOrvaneCurrent& dm() { return p.dm(); }

  const PreparedReport& Run(const db::ClaimRunKind& run = testing::PrimaryRun()) {
    ui.QueueAnswer(Answer::kYes);
    ui.QueueAnswer(Answer::kNo);
    const db::SelectionContext context{ui, p.clock(), questions,
                                       ShowVerificationReportIn(dm(), p.clock(), viewer)};
    bool stop = false;
    testing::SelectAsClaimRun(dm(), context, run, "ANSI837", stop);
    EXPECT_EQ(viewer.times_shown(), 1) << ::testing::PrintToString(ui.MessageTexts());
    if (viewer.shown().empty()) {
      static const PreparedReport kNothing;
      return kNothing;
    }
    return viewer.shown().back();
  }

  // A secondary claim of CH1/1 to the receiver RIR1 and the carrier CAR2.
  std::int64_t AddSecondaryClaim() {
    return p.AddBillableClaim({{"EMC Receiver 2", S("RIR1")},
                               {"Insurance Carrier 2", S("CAR2")},
                               {"Secondary Billing Method", S("E")},
                               {"Claim Status 1", S("2")},
                               {"Claim Status 2", S("1")}});
  }

  BillingPractice p;
  db::ScriptedSelectionQuestions questions{p.ui, p.clock()};
  base::ScriptedUserInterface& ui = p.ui;
  reports::RecordingReportViewer viewer;
};

TEST_F(VerificationReportTest, ListsTheLinesTheFileCarriesWithTheirCents) {
  const std::int64_t first = p.AddBillableClaim({{"Diagnosis Code 2", S("401.9")}});
  p.AddLine(first, {{"Amount", 95.10}, {"Modifier 1", S("25")}, {"Modifier 3", S("59")},
                    {"Diagnosis 1", true}, {"Diagnosis 2", true}, {"Place of Service", S("11")},
                    {"Type of Service", S("1")}, {"Units", 1.0}});
  p.AddLine(first, {{"Amount", 65.25}, {"Procedure Code", S("93000")}, {"Units", 0.5},
                    {"Date From", base::Date{2024, 2, 29}}});
  // A payment on the claim is no service line: the file leaves it out.
  p.AddLine(first, {{"Amount", -50.0}, {"Transaction Type", S("I")}});
  const std::int64_t second = p.AddBillableClaim();
  p.AddLine(second, {{"Amount", 0.05}});
  p.AddLine(second, {{"Amount", 1234.5}});

  const PreparedReport& report = Run();

  EXPECT_THAT(Column(report, "bandClaim", "lblClaimNumber"),
              ElementsAre(std::to_string(first), std::to_string(second)));
  // In the claim's line order: by "Date From", then as entered.
  EXPECT_THAT(Column(report, "BandTransactions", "lblAmount"),
              ElementsAre("$65.25", "$95.10", "$0.05", "$1,234.50"));
  EXPECT_THAT(Column(report, "BandTransactions", "lblProcedure"),
              ElementsAre("93000", "99213", "99213", "99213"));
  EXPECT_THAT(Column(report, "BandTransactions", "lblDateFrom"),
              ElementsAre("02/29/2024", "03/05/2024", "03/05/2024", "03/05/2024"));
  EXPECT_THAT(Column(report, "BandTransactions", "lblUnits"), ElementsAre("0.5", "1", "", ""));
  EXPECT_THAT(Column(report, "BandTransactions", "lblPointers"),
              ElementsAre("None", "1, 2", "None", "None"));
  EXPECT_THAT(Column(report, "BandTransactions", "lblModifier1"), ElementsAre("", "25", "", ""));
  EXPECT_THAT(Column(report, "BandTransactions", "lblModifier3"), ElementsAre("", "59", "", ""));
  EXPECT_THAT(Column(report, "BandTransactions", "lblPlace"), ElementsAre("", "11", "", ""));
  EXPECT_THAT(Column(report, "BandTransactions", "lblType"), ElementsAre("", "1", "", ""));

  EXPECT_THAT(Column(report, "transactionfooter", "lblClaimTotal"),
              ElementsAre("Claim " + std::to_string(first) + " Total:",
                          "Claim " + std::to_string(second) + " Total:"));
  EXPECT_THAT(Column(report, "transactionfooter", "lblClaimAmount"),
              ElementsAre("$160.35", "$1,234.55"));
  EXPECT_THAT(Column(report, "claimfooter", "lblProviderTotal"),
              ElementsAre("Provider John Q. Smith (DR1) Total:"));
  EXPECT_THAT(Column(report, "claimfooter", "lblProviderAmount"), ElementsAre("$1,394.90"));
  EXPECT_THAT(Column(report, "BandReceiverTotals", "lblReceiverTotal"),
              ElementsAre("EDI Receiver: Indiana AdminaStar (RIR1) Total:"));
  EXPECT_THAT(Column(report, "BandReceiverTotals", "lblReceiverAmount"), ElementsAre("$1,394.90"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblTransactionCount"), ElementsAre("4"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblClaimCount"), ElementsAre("2"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblBatchTotal"), ElementsAre("$1,394.90"));
}

TEST_F(VerificationReportTest, ShowsTheClaimWithItsPatientPolicyAndCarrier) {
  p.AddCarrier("CAR9", {{"Name", S("Anthem")}});
  p.Add("qzrph", {{"Code", S("REF1")}, {"First Name", S("Mary")}, {"Last Name", S("Jones")}});
  p.Add("qzadd", {{"Code", S("FAC1")}, {"Name", S("North Clinic")}});
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
           {{"Insurance Carrier #1", S("CAR9")}, {"Policy Number #1", S("POL-1")},
            {"Group Number #1", S("GRP-1")}, {"Policy Number #2", S("POL-2")},
            {"Referring Provider", S("REF1")}, {"Facility", S("FAC1")}});
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Middle Initial", S("B")}});
  p.AddLine(p.AddBillableClaim({{"Insurance Carrier 1", S("CAR9")}}));

  const PreparedReport& report = Run();

  const std::vector<const PrintedBand*> claims = report.BandsNamed("bandClaim");
  ASSERT_EQ(claims.size(), 1u);
  const PrintedBand& claim = *claims[0];
  EXPECT_EQ(claim.TextOf("lblChart"), "CH1");
  EXPECT_EQ(claim.TextOf("lblPatient"), "Ann B Doe");
  EXPECT_EQ(claim.TextOf("lblPolicy"), "POL-1");
  EXPECT_EQ(claim.TextOf("lblGroup"), "GRP-1");
  EXPECT_EQ(claim.TextOf("lblReferring"), "Mary Jones");
  EXPECT_EQ(claim.TextOf("lblFacility"), "North Clinic");
  EXPECT_EQ(claim.TextOf("lblCarrier"), "Anthem (CAR9)");
  EXPECT_EQ(claim.TextOf("lblCarrierCaption"), "Insurance Carrier:");

  EXPECT_THAT(Column(report, "BandReceiver", "lblReceiver"),
              ElementsAre("EDI Receiver: Indiana AdminaStar (RIR1)"));
  // "Filename ID" 7: the run will be number 8.
  EXPECT_THAT(Column(report, "BandReceiver", "lblFileName"),
              ElementsAre("File name: " + dm().PracticeFolder() + "/EMC/8.TCH"));
  EXPECT_THAT(Column(report, "bandProvider", "lblProviderName"),
              ElementsAre("John Q. Smith (DR1)"));
}

TEST_F(VerificationReportTest, MissingRecordsReadNotFound) {
  const std::int64_t kase =
      p.AddCase("CH2", {{"Referring Provider", S("GONE")}, {"Facility", S("GONE")}});
  const std::int64_t claim = p.AddBillableClaim(
      {{"Chart Number", S("CH2")}, {"Case Number", kase}, {"Provider", S("NOBODY")}});
  p.AddLine(claim, {{"Procedure Code", S("00000")}});
  p.AddLine(claim, {{"Procedure Code", S("")}});

  const PreparedReport& report = Run();

  EXPECT_THAT(Column(report, "bandClaim", "lblPatient"), ElementsAre("Not Found"));
  EXPECT_THAT(Column(report, "bandClaim", "lblReferring"), ElementsAre("Not Found"));
  EXPECT_THAT(Column(report, "bandClaim", "lblFacility"), ElementsAre("Not Found"));
  EXPECT_THAT(Column(report, "bandProvider", "lblProviderName"),
              ElementsAre("Claim Provider Not Found"));
  EXPECT_THAT(Column(report, "BandTransactions", "lblProcedure"), ElementsAre("Not Found", "None"));
}

TEST_F(VerificationReportTest, DiagnosisRowsEndAtTheLastDiagnosisOfTheClaim) {
  // Rows 1 and 3: row 2 reads None; the band shows three rows.
  const std::int64_t gap = p.AddBillableClaim({{"Diagnosis Code 3", S("401.9")}});
  p.AddLine(gap);
  const std::int64_t none = p.AddBillableClaim({{"Diagnosis Code 1", S("")}});
  p.AddLine(none);
  const std::int64_t unknown =
      p.AddBillableClaim({{"Diagnosis Code 2", S("999.99")}, {"Diagnosis_Code8", S("401.9")}});
  p.AddLine(unknown);
  // The carrier takes the second code set.
  p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"Diagnosis Code Set", S("2")}});
  p.Update("qzdia", "PRIMARY", {S("250.00")}, {{"Code 2", S("E11.9")}});

  const PreparedReport& report = Run();
  const std::vector<const PrintedBand*> claims = report.BandsNamed("bandClaim");
  ASSERT_EQ(claims.size(), 3u);

  const PrintedBand& first = *claims[0];
  EXPECT_EQ(first.height, 93);
  EXPECT_EQ(first.TextOf("lblDiagnosesCaption"), "Diagnoses:");
  EXPECT_EQ(first.TextOf("lblDiagNumber1"), "1:");
  EXPECT_EQ(first.TextOf("lblDiagCode1"), "E11.9");
  EXPECT_EQ(first.TextOf("lblDiagDescription1"), "Diabetes");
  EXPECT_EQ(first.TextOf("lblDiagNumber2"), "2:");
  EXPECT_EQ(first.TextOf("lblDiagCode2"), "None");
  EXPECT_EQ(first.TextOf("lblDiagDescription2"), "None");
  EXPECT_EQ(first.TextOf("lblDiagCode3"), "I10");
  EXPECT_EQ(first.TextOf("lblDiagDescription3"), "Hypertension");
  EXPECT_EQ(first.TextOf("lblDiagNumber4"), "") << "rows below the cut are not printed";

  const PrintedBand& empty = *claims[1];
  EXPECT_EQ(empty.height, 59);
  EXPECT_EQ(empty.TextOf("lblDiagCode1"), "No Diagnoses assigned to this claim!");
  EXPECT_EQ(empty.TextOf("lblDiagNumber1"), "");
  EXPECT_EQ(empty.TextOf("lblDiagDescription1"), "");

  const PrintedBand& last = *claims[2];
  EXPECT_EQ(last.height, 178);
  EXPECT_EQ(last.TextOf("lblDiagNumber2"), "2:");
  EXPECT_EQ(last.TextOf("lblDiagCode2"), "None") << "a code missing from the diagnosis table";
  EXPECT_EQ(last.TextOf("lblDiagCode5"), "None");
  EXPECT_EQ(last.TextOf("lblDiagNumber8"), "8:");
  EXPECT_EQ(last.TextOf("lblDiagCode8"), "I10");
}

TEST_F(VerificationReportTest, SecondaryRunLeavesOutLinesAndClaimsThePrimaryPaidInFull) {
  p.AddCarrier("CAR2", {{"Name", S("Medicaid")}});
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
           {{"Insurance Carrier #2", S("CAR2")}, {"Policy Number #2", S("POL-2")}});
  const std::int64_t open = AddSecondaryClaim();
  p.AddLine(open, {{"Insurance 1 Paid", true}, {"Insurance 2 Responsible", true},
                   {"Insurance 1 Amount Paid", -100.0}});
  p.AddLine(open, {{"Insurance 1 Paid", true}, {"Insurance 2 Responsible", true},
                   {"Insurance 1 Amount Paid", -80.0}});
  const std::int64_t closed = AddSecondaryClaim();
  p.AddLine(closed, {{"Insurance 1 Paid", true}, {"Insurance 2 Responsible", true},
                     {"Insurance 1 Amount Paid", -100.0}});

  const PreparedReport& report = Run(testing::SecondaryRun());

  EXPECT_THAT(Column(report, "QRBand1", "lblReportTitle"),
              ElementsAre("EDI Secondary Insurance Verification"));
  EXPECT_THAT(Column(report, "bandClaim", "lblClaimNumber"), ElementsAre(std::to_string(open)));
  EXPECT_THAT(Column(report, "bandClaim", "lblCarrier"), ElementsAre("Medicaid (CAR2)"));
  EXPECT_THAT(Column(report, "bandClaim", "lblPolicy"), ElementsAre("POL-2"));
  EXPECT_THAT(Column(report, "BandTransactions", "lblAmount"), ElementsAre("$100.00"));
  EXPECT_THAT(Column(report, "transactionfooter", "lblClaimTotal"),
              ElementsAre("Claim " + std::to_string(open) + " Total:"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblBatchTotal"), ElementsAre("$100.00"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblTransactionCount"), ElementsAre("1"));
}

TEST_F(VerificationReportTest, RebillRunLeavesOutClaimsThePayerHasPaid) {
  const Fields billed{{"Claim Status 1", S("2")}, {"Primary Billing Date", base::Date{2024, 1, 2}}};
  const std::int64_t unpaid = p.AddBillableClaim(billed);
  p.AddLine(unpaid, {{"Amount", 12.34}});
  const std::int64_t paid = p.AddBillableClaim(billed);
  p.AddLine(paid, {{"Insurance 1 Paid", true}});

  const PreparedReport& report = Run(testing::RebillRun(db::PolicySlot::kFirst, 30));

  EXPECT_THAT(Column(report, "QRBand1", "lblReportTitle"),
              ElementsAre("EDI Primary Insurance Verification"));
  // The report says it is a rebill, and of which claims, on every page.
  EXPECT_THAT(Column(report, "QRBand1", "lblBatch"),
              ElementsAre("EDI Batch Verification Report - Rebill of claims billed more than 30 "
                          "days ago"));
  EXPECT_THAT(Column(report, "bandName", "lblBatch"),
              ::testing::Each(std::string("EDI Batch Verification Report - Rebill of claims "
                                          "billed more than 30 days ago")));
  EXPECT_THAT(Column(report, "bandClaim", "lblClaimNumber"), ElementsAre(std::to_string(unpaid)));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblBatchTotal"), ElementsAre("$12.34"));
}

TEST_F(VerificationReportTest, ClaimsOfReceiversOfAnotherProgramAreNotListed) {
  p.AddReceiver("NSF1", "NSFPROG");
  p.AddReceiver("RIR2", "ansi837 other", {{"Name", S("Second")}});
  p.AddLine(p.AddBillableClaim({{"EMC Receiver 1", S("NSF1")}}));
  const std::int64_t second = p.AddBillableClaim({{"EMC Receiver 1", S("RIR2")}});
  p.AddLine(second, {{"Amount", 7.0}});
  const std::int64_t first = p.AddBillableClaim();
  p.AddLine(first, {{"Amount", 3.0}});

  const PreparedReport& report = Run();

  EXPECT_THAT(Column(report, "bandClaim", "lblClaimNumber"),
              ElementsAre(std::to_string(first), std::to_string(second)));
  EXPECT_THAT(Column(report, "BandReceiver", "lblReceiver"),
              ElementsAre("EDI Receiver: Indiana AdminaStar (RIR1)", "EDI Receiver: Second (RIR2)"));
  EXPECT_THAT(Column(report, "BandReceiverTotals", "lblReceiverAmount"),
              ElementsAre("$3.00", "$7.00"));
  EXPECT_EQ(report.BandsNamed("bandProvider").size(), 2u);
  EXPECT_THAT(Column(report, "SummaryBand1", "lblBatchTotal"), ElementsAre("$10.00"));
}

TEST_F(VerificationReportTest, AProviderWhoseFirstClaimHasNoLinesStillGetsItsHeading) {
  p.AddBillableClaim();  // no lines
  p.AddLine(p.AddBillableClaim(), {{"Amount", 5.0}});

  const PreparedReport& report = Run();

  EXPECT_THAT(Column(report, "bandProvider", "lblProviderName"),
              ElementsAre("John Q. Smith (DR1)"));
  EXPECT_THAT(Column(report, "claimfooter", "lblProviderAmount"), ElementsAre("$5.00"));
  EXPECT_EQ(report.BandsNamed("bandClaim").size(), 1u);
}

struct SuffixCase {
  const char* entity_type;
  std::vector<std::string> suffixes;
};

class GroupSuffixTest : public VerificationReportTest,
                        public ::testing::WithParamInterface<SuffixCase> {};

TEST_P(GroupSuffixTest, CountsProvidersOrGroupsAcrossReceivers) {
  const Fields entity{{"Entity_Type", std::int64_t{std::stoi(GetParam().entity_type)}}};
  p.Update("qzecr", "PRIMARY", {S("RIR1")}, entity);
  p.AddReceiver("RIR2", "ANSI837", entity);
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"EMC ID", S("GRP01")}});
  p.AddProvider("DR2", {{"EMC ID", S("GRP01")}});
  p.AddProvider("DR3", {{"EMC ID", S("GRP02")}});
  for (const char* provider : {"DR1", "DR2", "DR3"}) {
    p.AddLine(p.AddBillableClaim({{"Provider", S(provider)}}));
  }
  p.AddLine(p.AddBillableClaim({{"EMC Receiver 1", S("RIR2")}}));

  const PreparedReport& report = Run();

  std::vector<std::string> expected;
  for (const std::string& suffix : GetParam().suffixes) {
    expected.push_back("Group Control Number Suffix: " + suffix);
  }
  EXPECT_EQ(Column(report, "bandProvider", "lblGroupSuffix"), expected);
}

INSTANTIATE_TEST_SUITE_P(EntityTypes, GroupSuffixTest,
                         ::testing::Values(SuffixCase{"2", {"1", "1", "2", "3"}},
                                           SuffixCase{"1", {"1", "2", "3", "4"}}),
                         [](const ::testing::TestParamInfo<SuffixCase>& info) {
                           return "EntityType" + testing::NameFrom(info.param.entity_type);
                         });

TEST_F(VerificationReportTest, TotalsKeepEveryCent) {
  const std::int64_t claim = p.AddBillableClaim();
  p.AddLine(claim, {{"Amount", 100000.0}});
  p.AddLine(claim, {{"Amount", 23456.78}});

  const PreparedReport& report = Run();

  EXPECT_THAT(Column(report, "claimfooter", "lblProviderAmount"), ElementsAre("$123,456.78"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblBatchTotal"), ElementsAre("$123,456.78"));
}

TEST_F(VerificationReportTest, TheFirstPageHoldsTheTitleAloneAndLaterPagesTheHeading) {
  for (int n = 0; n < 12; ++n) p.AddLines(p.AddBillableClaim(), 3, {{"Amount", 10.01}});

  const PreparedReport& report = Run();

  ASSERT_GE(report.page_count(), 3);
  std::vector<std::string> first_page;
  for (const PrintedBand& band : report.pages[0].bands) first_page.push_back(band.name);
  EXPECT_THAT(first_page, ElementsAre("QRBand1", "PageFooter"));
  for (int n = 1; n < report.page_count(); ++n) {
    EXPECT_EQ(report.pages[n].bands.front().name, "bandName") << "page " << n + 1;
    EXPECT_EQ(report.pages[n].bands.front().TextOf("lblPracticeName"), "Family Care");
    EXPECT_EQ(report.pages[n].bands.front().TextOf("lblReportTitle"),
              "EDI Primary Insurance Verification");
  }
  EXPECT_THAT(Column(report, "PageFooter", "lblPrintedOn"),
              ::testing::Each(std::string("Printed on 03/05/2024 10:30:00")));
  EXPECT_EQ(Column(report, "PageFooter", "lblPageNumber").back(),
            std::to_string(report.page_count()));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblBatchTotal"), ElementsAre("$360.36"));

  const PrintedBand& title = *report.BandsNamed("QRBand1").at(0);
  EXPECT_EQ(title.TextOf("lblPracticeName"), "Family Care");
  EXPECT_EQ(title.TextOf("lblBatch"), "EDI Batch Verification Report");
  EXPECT_EQ(title.TextOf("lblIncludeRanges"), "EDI Verification Report Include Ranges:");
  EXPECT_EQ(title.TextOf("lblRange1"), "Receiver: ALL");
  EXPECT_EQ(title.TextOf("lblRange2"), "Chart Number Range: ALL");
  EXPECT_EQ(title.TextOf("lblRange5"), "Provider: ALL");
  EXPECT_EQ(title.TextOf("lblRange6"), "Insurance Carrier Range: ALL");
}

TEST_F(VerificationReportTest, TheTextFormReadsAsTheClaims) {
  questions.SetAnswer("Chart Number", "CH1", "CH1");
  questions.SetAnswer("Code", "RIR1");
  const std::int64_t claim = p.AddBillableClaim();
  p.AddLine(claim, {{"Amount", 95.10}, {"Modifier 1", S("25")}, {"Diagnosis 1", true}});
  p.AddLine(claim, {{"Amount", 65.25}, {"Procedure Code", S("93000")}});

  const std::string text = reports::RenderText(Run());

  const std::string title_page = text.substr(0, text.find('\f'));
  EXPECT_THAT(title_page, HasSubstr("EDI Primary Insurance Verification"));
  EXPECT_THAT(title_page, HasSubstr("Receiver: RIR1"));
  EXPECT_THAT(title_page, HasSubstr("Chart Number Range: CH1-CH1"));
  EXPECT_THAT(title_page, ::testing::Not(HasSubstr("Claim #")));
  EXPECT_THAT(LineWith(text, "Claim #"), ::testing::MatchesRegex(
                                             "Claim # +Chart# +Patient Name +Policy# +Group# +"
                                             "Referring Provider +Facility"));
  EXPECT_THAT(LineWith(text, "Proc. Code"),
              ::testing::MatchesRegex("Date From +Proc. Code +Modifiers +Pos +Tos +Units +"
                                      "Diagnoses +Amount"));
  EXPECT_THAT(LineWith(text, "Ann Doe"),
              ::testing::MatchesRegex(std::to_string(claim) + " +CH1 +Ann Doe +Not Found +Not Found"));
  EXPECT_THAT(LineWith(text, "Insurance Carrier:"),
              ::testing::MatchesRegex("Insurance Carrier: +Carrier CAR1 \\(CAR1\\)"));
  EXPECT_THAT(LineWith(text, "Diabetes"), ::testing::MatchesRegex("Diagnoses: +1: +250.00 +Diabetes"));
  EXPECT_THAT(LineWith(text, "$95.10"),
              ::testing::MatchesRegex("03/05/2024 +99213 +25 +Diagnosis: +1 +\\$95.10"));
  EXPECT_THAT(LineWith(text, "93000"),
              ::testing::MatchesRegex("03/05/2024 +93000 +Diagnosis: +None +\\$65.25"));
  EXPECT_THAT(LineWith(text, "Total:"), ::testing::MatchesRegex(
                                            " +Claim " + std::to_string(claim) + " Total: +\\$160.35"));
  EXPECT_THAT(LineWith(text, "Provider John"),
              ::testing::MatchesRegex(" +Provider John Q. Smith \\(DR1\\) Total: +\\$160.35"));
  EXPECT_THAT(LineWith(text, "Batch Total:"), ::testing::MatchesRegex(" +Batch Total: +\\$160.35"));
  EXPECT_THAT(LineWith(text, "Total Claim(s):"), ::testing::MatchesRegex(" +Total Claim\\(s\\): +1"));
  EXPECT_THAT(LineWith(text, "Printed on"),
              ::testing::MatchesRegex("Printed on 03/05/2024 10:30:00 +1"));
}

TEST(VerificationReportWithoutClaimsTest, PrintsTheTitlePageAndAZeroSummary) {
  BillingPractice p;
  db::VerificationReportRequest request{"ANSI837", "EMC/1.TCH", testing::PrimaryRun(), "", {}};
  const PreparedReport report =
      PrepareVerificationReport(p.dm(), request, p.clock().Now());
  ASSERT_EQ(report.page_count(), 2);
  EXPECT_TRUE(report.BandsNamed("bandClaim").empty());
  EXPECT_TRUE(report.BandsNamed("BandReceiver").empty());
  EXPECT_THAT(Column(report, "SummaryBand1", "lblTransactionCount"), ElementsAre("0"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblClaimCount"), ElementsAre("0"));
  EXPECT_THAT(Column(report, "SummaryBand1", "lblBatchTotal"), ElementsAre("$0.00"));
}

}  // namespace
}  // namespace emc::verify
