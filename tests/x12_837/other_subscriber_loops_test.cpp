// Loops 2320, 2330A and 2330B of the claim file: secondary claims with and
// without a received remittance, the adjustments the claim and its lines
// report and how they balance, Medicare crossover claims of a primary run,
// the other subscriber's and the other payer's segments, and a secondary
// run over the demo practice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "practice_db/practice_data.h"
#include "tests/support/file_text.h"
#include "tests/support/claim_loop_practice.h"
#include "x12_837/claim_file_check.h"

namespace emc::x12 {
namespace {

using testing::ClaimLoopPractice;
using testing::Fields;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Segments = std::vector<std::string>;

std::string S(const char* text) { return text; }

Fields With(Fields fields, const Fields& extra) {
  fields.insert(fields.end(), extra.begin(), extra.end());
  return fields;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A line's money: its charge, what the first payer allowed and paid.
struct LineMoney {
  double amount;
  double allowed;
  double paid;
};

// CH1's case 1 with two carriers: "CAR1", Medicare, pays first; "CAR2",
// Medicaid, second. The patient is her own subscriber with both.
class OtherSubscriberLoopsTest : public ::testing::Test {
 protected:
  OtherSubscriberLoopsTest() {
    UpdateCarrier("CAR1", {{"Name", S("Medicare Part B")}, {"Type", S("Medicare")}});
    p.AddCarrier("CAR2", {{"Name", S("State Medicaid")},
                          {"Type", S("Medicaid")},
                          {"EMC Payor Number", S("PAY02")}});
    UpdateCase({{"Insurance Carrier #2", S("CAR2")},
                {"Policy Number #1", S("MCR-111")},
                {"Insured Relationship Code #1", S("18")},
                {"Accept Assignment #1", true},
                {"Policy Number #2", S("MCD222")},
                {"Insured Relationship Code #2", S("18")},
                {"Accept Assignment #2", true}});
    p.Update("qzpat", "PRIMARY", {S("CH1")},
             {{"Signature on File", true},
              {"Middle Initial", S("B")},
              {"Street 1", S("12 Elm St.")},
              {"City", S("Indianapolis")},
              {"State", S("IN")},
              {"Zip Code", S("46204")}});
  }

  void UpdateCarrier(const std::string& code, const Fields& fields) {
    p.Update("qzins", "PRIMARY", {code}, fields);
  }
  void UpdateCase(const Fields& fields) {
    p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, fields);
  }

  // A claim of CH1/1 that CAR1 has paid and that is ready for CAR2; returns
  // its number and keeps the lines' entry numbers in `entries`.
  std::int64_t AddSecondaryClaim(const std::vector<LineMoney>& lines) {
    claim = p.AddBillableClaim({{"Insurance Carrier 2", S("CAR2")},
                                {"EMC Receiver 2", S("RIR1")},
                                {"Secondary Billing Method", S("E")},
                                {"Claim Status 1", S("2")},
                                {"Claim Status 2", S("1")}});
    entries.clear();
    for (const LineMoney& money : lines) {
      entries.push_back(p.AddLine(claim, {{"Amount", money.amount},
                                          {"Allowed Amount", money.allowed},
                                          {"Insurance 1 Amount Paid", -money.paid},
                                          {"Insurance 1 Paid", true},
                                          {"Insurance 2 Responsible", true},
                                          {"Units", 1.0},
                                          {"Diagnosis 1", true},
                                          {"Place of Service", S("11")}}));
    }
    return claim;
  }

  // A payment or adjustment of `type` posted to the claim after its lines'
  // service date and applied to its lines: `applied` holds (line index,
  // amount).
  void Post(const std::string& type, const std::vector<std::pair<int, double>>& applied) {
    double total = 0;
    for (const auto& [line, amount] : applied) total += amount;
    const std::int64_t payment =
        p.Add("qztrn", {{"Chart Number", S("CH1")},
                        {"Case Number", std::int64_t{1}},
                        {"Claim Number", claim},
                        {"Date From", base::Date{2024, 3, 20}},
                        {"Transaction Type", type},
                        {"Amount", type == "I" || type == "T" ? -total : 0.0}},
              "Entry Number");
    for (const auto& [line, amount] : applied) {
      p.Add("qzPAX", {{"Payment Reference", payment},
                      {"Charge Reference", entries.at(line)},
                      {"Payment Amount", amount}});
    }
  }

  void AddClaimRemittance(const Fields& fields) {
    p.Add("qzERC", With({{"Claim Number", claim}, {"Chart Number", S("CH1")}}, fields));
  }
  void AddLineRemittance(int line, const Fields& fields) {
    p.Add("qzERT", With({{"Entry Number", entries.at(line)},
                         {"Claim Number", claim},
                         {"Chart Number", S("CH1")}},
                        fields));
  }

  // The claim's remittance row (qzERC) as "field=value" for the fields
  // given.
  Segments ClaimRow(const std::vector<std::string>& fields) {
    Segments values;
    for (const std::string& field : fields) {
      values.push_back(field + "=" +
                       p.Read("qzERC", "IDXCLAIMNUMBER", {claim}, field));
    }
    return values;
  }

  bool Build(const db::ClaimRunKind& run = testing::SecondaryRun()) {
    const bool built = p.Build(run);
    EXPECT_TRUE(built) << p.Shown();
    return built;
  }

  // The claim file of the last build as sent.
  std::string WorkingFile() { return testing::ReadFile(p.working_file()); }

  ClaimLoopPractice p;
  std::int64_t claim = 0;
  std::vector<std::int64_t> entries;
};

// ---------------------------------------------------------------------------
// Secondary runs

TEST_F(OtherSubscriberLoopsTest, SecondaryClaimWithoutRemittanceAfterMedicare) {
  AddSecondaryClaim({{100, 80, 64}, {50, 40, 32}});
  Post("I", {{0, 64}, {1, 32}});
  Post("K", {{0, 16}, {1, 8}});
  Post("T", {{0, 20}, {1, 10}});
  ASSERT_TRUE(Build());

  EXPECT_EQ(p.Segments({"2320"}),
            (Segments{"SBR*P*18*MCR-111**MP****MB", "AMT*D*96", "DMG*D8*19600402*F",
                      "OI***Y*B**Y"}));
  EXPECT_EQ(p.Segments({"2330A"}), (Segments{"NM1*IL*1*DOE*ANN*B***MI*MCR111", "N3*12 ELM ST",
                                             "N4*INDIANAPOLIS*IN*46204"}));
  EXPECT_EQ(p.Segments({"2330B"}), (Segments{"NM1*PR*2*MEDICARE PART B*****PI*PAY01"}));
  // Each derived line adjudication is dated by the primary payment applied
  // to the line, which the guide requires in every 2430 loop.
  EXPECT_EQ(p.Segments({"2430"}),
            (Segments{"SVD*PAY01*64*HC:99213**1", "CAS*PR*2*16", "CAS*CO*42*20",
                      "DTP*573*D8*20240320", "SVD*PAY01*32*HC:99213**1", "CAS*PR*2*8",
                      "CAS*CO*42*10", "DTP*573*D8*20240320"}));
  // The lines report the adjustments; the claim's own row holds the
  // payment alone, and the date the lines were sent with.
  EXPECT_EQ(ClaimRow({"Chart Number", "Payer Amount Paid", "Patient Responsible",
                      "1 Group Code", "1 Reason Code 1", "1 Amount 1", "Adjudication Date"}),
            (Segments{"Chart Number=CH1", "Payer Amount Paid=96", "Patient Responsible=",
                      "1 Group Code=", "1 Reason Code 1=", "1 Amount 1=",
                      "Adjudication Date=03/20/2024"}));
  EXPECT_THAT(Check837(WorkingFile()), IsEmpty());
  EXPECT_THAT(Check837(WorkingFile()), IsEmpty()) << Joined(Check837(WorkingFile()));
}

TEST_F(OtherSubscriberLoopsTest, SegmentsStandInTheirPlacesAroundTheClaimEnd) {
  AddSecondaryClaim({{100, 80, 64}});
  Post("I", {{0, 64}});
  Post("K", {{0, 16}});
  Post("T", {{0, 20}});
  ASSERT_TRUE(Build());
  // From the claim's diagnoses on: the 2320 SBR closes the part of the
  // claim staged before the lines, CAS and AMT follow it at the claim end,
  // then the rest of 2320, 2330A, 2330B and the line.
  Segments order;
  for (const std::string& segment :
       p.Segments({"2300", "2310A", "2320", "2330A", "2330B", "2400", "2430"})) {
    const std::string id = segment.substr(0, segment.find('*'));
    if (id == "HI" || !order.empty()) order.push_back(id);
  }
  EXPECT_THAT(order, ElementsAre("HI", "SBR", "AMT", "DMG", "OI", "NM1", "N3", "N4", "NM1", "LX",
                                 "SV1", "DTP", "REF", "SVD", "CAS", "CAS", "DTP"));
  EXPECT_EQ(p.LabelOf("AMT*D*64"), "LOOP2320   CH1 \f");
  EXPECT_EQ(p.LabelOf("NM1*IL*1*DOE*ANN*B***MI*MCR111"), "LOOP2330A  CH1 \f");
}

TEST_F(OtherSubscriberLoopsTest, ReceivedRemittance) {
  AddSecondaryClaim({{200, 150, 100}, {60, 50, 40}});
  // The payer kept 10 of the 140 it paid for the lines at the claim level.
  AddClaimRemittance({{"Adjudication Date", base::Date{2024, 2, 20}},
                      {"1 Group Code", S("OA")},
                      {"1 Reason Code 1", S("23")},
                      {"1 Amount 1", 10.0},
                      {"1 Units 1", 1.0},
                      {"2 Group Code", S("CO")},
                      {"Remark Code 1", S("MA01")},
                      {"HCPCS Payable", 140.0},
                      {"Payer Amount Paid", 130.0},
                      {"Patient Responsible", 70.0},
                      {"Coverage Amount", 200.0},
                      {"Discount Amount", 0.0},
                      {"Patient Amount Paid", 5.5}});
  AddLineRemittance(0, {{"Group Code", S("CO")}, {"Reason Code 1", S("45")}, {"Amount 1", 50.0}});
  AddLineRemittance(0, {{"Group Code", S("PR")},
                        {"Reason Code 1", S("1")},
                        {"Amount 1", 40.0},
                        {"Reason Code 2", S("2")},
                        {"Amount 2", 10.0}});
  AddLineRemittance(1, {{"Group Code", S("CO")}, {"Reason Code 1", S("45")}, {"Amount 1", 20.0}});
  // No payment is posted: the received rows say it all.
  ASSERT_TRUE(Build());

  EXPECT_EQ(p.Segments({"2320"}),
            (Segments{"SBR*P*18*MCR-111**MP****MB", "CAS*OA*23*10*1", "AMT*D*130", "AMT*F2*70",
                      "AMT*AU*200", "AMT*F5*5.5", "DMG*D8*19600402*F", "OI***Y*B**Y",
                      "MOA*0*140*MA01"}));
  EXPECT_EQ(p.Segments({"2330B"}), (Segments{"NM1*PR*2*MEDICARE PART B*****PI*PAY01",
                                             "DTP*573*D8*20240220"}));
  // A paid amount or adjustment of 100 stays 100.
  EXPECT_EQ(p.Segments({"2430"}),
            (Segments{"SVD*PAY01*100*HC:99213**1", "CAS*CO*45*50", "CAS*PR*1*40**2*10",
                      "DTP*573*D8*20240220", "SVD*PAY01*40*HC:99213**1", "CAS*CO*45*20",
                      "DTP*573*D8*20240220"}));
  EXPECT_THAT(Check837(WorkingFile()), IsEmpty());
  EXPECT_THAT(Check837(WorkingFile()), IsEmpty()) << Joined(Check837(WorkingFile()));
  // Nothing was made: the received rows stand as they were.
  EXPECT_EQ(p.Count("qzERC", "Claim Number", claim), 1);
  EXPECT_EQ(p.Count("qzERT", "Claim Number", claim), 3);
}

TEST_F(OtherSubscriberLoopsTest, ARemarkAloneGivesMoaWithZeroAmounts) {
  AddSecondaryClaim({{100, 100, 100 - 1}});
  Post("I", {{0, 99}});
  AddClaimRemittance({{"Remark Code 1", S("N130")}, {"Payer Amount Paid", 99.0}});
  AddLineRemittance(0, {{"Group Code", S("PR")}, {"Reason Code 1", S("2")}, {"Amount 1", 1.0}});
  ASSERT_TRUE(Build());
  EXPECT_EQ(p.Segments({"2320"}).back(), "MOA*0*0*N130");
  // Without an adjudication date no DTP*573.
  EXPECT_EQ(p.Segments({"2330B"}), (Segments{"NM1*PR*2*MEDICARE PART B*****PI*PAY01"}));
}

// Without a received remittance and without a posted primary payment no
// date can stand in the lines' 2430 loops: the run halts instead of
// writing loops the guide rejects.
TEST_F(OtherSubscriberLoopsTest, LineAdjudicationWithoutAnyDateHaltsTheRun) {
  AddSecondaryClaim({{100, 80, 64}});
  EXPECT_TRUE(p.Build(testing::SecondaryRun()));
  p.ExpectHalted({"Adjudication Date of the primary payment is required for CH1 Claim " +
                  std::to_string(claim) + " line " + std::to_string(entries[0]) +
                  ", creation halted."});
}

// A secondary claim split by the carrier's line limit: each part reports
// the payment and the adjustments of its own lines, and balances.
TEST_F(OtherSubscriberLoopsTest, EachPartOfASplitSecondaryClaimBalances) {
  UpdateCarrier("CAR2", {{"EMC Max Transactions", std::int64_t{2}}});
  AddSecondaryClaim({{100, 80, 60}, {100, 80, 60}, {50, 40, 30}});
  Post("I", {{0, 60}, {1, 60}, {2, 30}});
  AddClaimRemittance({{"Adjudication Date", base::Date{2024, 2, 20}},
                      {"1 Group Code", S("OA")},
                      {"1 Reason Code 1", S("23")},
                      {"1 Amount 1", 5.0},
                      {"Payer Amount Paid", 145.0}});
  for (int line : {0, 1}) {
    AddLineRemittance(line, {{"Group Code", S("CO")}, {"Reason Code 1", S("45")}, {"Amount 1", 20.0}});
    AddLineRemittance(line, {{"Group Code", S("PR")}, {"Reason Code 1", S("2")}, {"Amount 1", 20.0}});
  }
  AddLineRemittance(2, {{"Group Code", S("CO")}, {"Reason Code 1", S("45")}, {"Amount 1", 10.0}});
  AddLineRemittance(2, {{"Group Code", S("PR")}, {"Reason Code 1", S("2")}, {"Amount 1", 10.0}});
  ASSERT_TRUE(Build());

  const std::string file = WorkingFile();
  // The first part keeps the claim-level adjustment; the second part's
  // lines brought their received rows along.
  const Segments amounts = p.Segments({"2320"});
  EXPECT_EQ(std::count(amounts.begin(), amounts.end(), "AMT*D*115"), 1) << Joined(amounts);
  EXPECT_EQ(std::count(amounts.begin(), amounts.end(), "AMT*D*30"), 1) << Joined(amounts);
  EXPECT_THAT(Check837(file), IsEmpty());
  EXPECT_THAT(Check837(file), IsEmpty()) << Joined(Check837(file));
}

TEST_F(OtherSubscriberLoopsTest, DerivedCopayDoesNotCountTheDeductibleTwice) {
  // Medicare is billed second after a group plan; the practice posted the
  // plan's payment, deductible and write-off, but no copay.
  UpdateCarrier("CAR1", {{"Type", S("Group")}, {"Name", S("Employer Plan")}});
  UpdateCarrier("CAR2", {{"Type", S("Medicare")}});
  AddSecondaryClaim({{100, 80, 50}});
  Post("I", {{0, 50}});
  Post("P", {{0, 20}});
  Post("T", {{0, 20}});
  ASSERT_TRUE(Build());
  // Allowed 80 - paid 50 - deductible 20 leaves a copay of 10; the
  // patient owes 30, not 50.
  EXPECT_EQ(p.Segments({"2320"}),
            (Segments{"SBR*P*18*MCR-111**GP****CI", "AMT*D*50", "AMT*B6*80", "AMT*F2*30",
                      "DMG*D8*19600402*F", "OI***Y*B**Y"}));
  EXPECT_EQ(p.Segments({"2430"}),
            (Segments{"SVD*PAY01*50*HC:99213**1", "CAS*PR*1*20", "CAS*CO*42*20",
                      "DTP*573*D8*20240320"}));
  EXPECT_EQ(ClaimRow({"Patient Responsible"}), (Segments{"Patient Responsible=30"}));
}

TEST_F(OtherSubscriberLoopsTest, NoMedicareNoDerivedAdjustments) {
  // The receiver's rule: without Medicare the claim reports what its
  // remittance said, and a claim without one reports the payment alone.
  UpdateCarrier("CAR1", {{"Type", S("Commercial")}});
  UpdateCarrier("CAR2", {{"Type", S("Commercial")}});
  AddSecondaryClaim({{100, 80, 64}});
  Post("I", {{0, 64}});
  Post("K", {{0, 16}});
  ASSERT_TRUE(Build());
  EXPECT_EQ(p.Segments({"2320"}),
            (Segments{"SBR*P*18*MCR-111**OT****CI", "AMT*D*64", "DMG*D8*19600402*F",
                      "OI***Y*B**Y"}));
  EXPECT_EQ(p.Segments({"2430"}), (Segments{"SVD*PAY01*64*HC:99213**1", "DTP*573*D8*20240320"}));
  EXPECT_EQ(ClaimRow({"Payer Amount Paid", "1 Group Code"}),
            (Segments{"Payer Amount Paid=64", "1 Group Code="}));
}

TEST_F(OtherSubscriberLoopsTest, ARunOfTheSameClaimAgainFindsTheRowsItMade) {
  AddSecondaryClaim({{100, 80, 64}});
  Post("I", {{0, 64}});
  Post("K", {{0, 16}});
  Post("T", {{0, 20}});
  ASSERT_TRUE(Build());
  const Segments first = p.Segments({"2320", "2430"});
  ASSERT_TRUE(Build());
  EXPECT_EQ(p.Segments({"2320", "2430"}), first);
  EXPECT_EQ(p.Count("qzERC", "Claim Number", claim), 1);
  EXPECT_EQ(p.Count("qzERT", "Claim Number", claim), 2);
}

struct PayerTypeCase {
  const char* type;
  const char* sbr;
};

TEST_F(OtherSubscriberLoopsTest, InsuranceTypeAndFilingIndicatorOfThePrimaryPayer) {
  const std::vector<PayerTypeCase> cases = {
      {"Medicare", "SBR*P*18*MCR-111**MP****MB"}, {"Medicaid", "SBR*P*18*MCR-111**MC****MC"},
      {"HMO", "SBR*P*18*MCR-111**HM****HM"},      {"Group", "SBR*P*18*MCR-111**GP****CI"},
      {"PPO", "SBR*P*18*MCR-111**OT****12"},      {"FECA", "SBR*P*18*MCR-111**OT****OF"},
      {"Commercial", "SBR*P*18*MCR-111**OT****CI"}};
  AddSecondaryClaim({{100, 80, 64}});
  Post("I", {{0, 64}});
  for (const PayerTypeCase& c : cases) {
    SCOPED_TRACE(c.type);
    UpdateCarrier("CAR1", {{"Type", S(c.type)}});
    ASSERT_TRUE(Build());
    ASSERT_FALSE(p.Segments({"2320"}).empty()) << p.Shown();
    EXPECT_EQ(p.Segments({"2320"}).front(), c.sbr);
  }
}

// ---------------------------------------------------------------------------
// Medicare crossover claims of a primary run

class CrossoverTest : public OtherSubscriberLoopsTest {
 protected:
  CrossoverTest() {
    UpdateCarrier("CAR2", {{"Type", S("Group")}, {"Name", S("Medigap Plan")}});
    UpdateCase({{"Policy #2 Crossover Claim", true}});
    p.AddLines(p.AddBillableClaim({{"Insurance Carrier 2", S("CAR2")}}), 1,
               {{"Units", 1.0}, {"Place of Service", S("11")}, {"Diagnosis 1", true}});
  }
};

TEST_F(CrossoverTest, MedicareClaimCarriesTheSecondPayer) {
  ASSERT_TRUE(Build(testing::PrimaryRun()));
  EXPECT_EQ(p.Segments({"2320"}),
            (Segments{"SBR*S*18*MCD222**MI****CI", "DMG*D8*19600402*F", "OI***Y*B**Y"}));
  EXPECT_EQ(p.Segments({"2330A"}), (Segments{"NM1*IL*1*DOE*ANN*B***MI*MCD222", "N3*12 ELM ST",
                                             "N4*INDIANAPOLIS*IN*46204"}));
  EXPECT_EQ(p.Segments({"2330B"}), (Segments{"NM1*PR*2*MEDIGAP PLAN*****PI*PAY02"}));
  EXPECT_THAT(p.Segments({"2430"}), IsEmpty());
  EXPECT_EQ(p.Count("qzERC", "Claim Number", claim), 0);
  EXPECT_THAT(Check837(WorkingFile()), IsEmpty()) << Joined(Check837(WorkingFile()));
}

TEST_F(CrossoverTest, ASecondPayerOfMedicaidIsNamedSo) {
  UpdateCarrier("CAR2", {{"Type", S("Medicaid")}});
  ASSERT_TRUE(Build(testing::PrimaryRun()));
  EXPECT_EQ(p.Segments({"2320"}).front(), "SBR*S*18*MCD222**MC****MC");
}

TEST_F(CrossoverTest, NoLoopsWhenTheClaimIsNoCrossover) {
  struct Case {
    const char* name;
    Fields case_fields;
    Fields first_carrier;
    Fields second_carrier;
  };
  const std::vector<Case> cases = {
      {"the case does not cross over", {{"Policy #2 Crossover Claim", false}}, {}, {}},
      {"the second payer takes crossovers itself", {}, {}, {{"Complimentary_Crossover", true}}},
      {"the first payer is not Medicare", {}, {{"Type", S("Commercial")}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateCase(With({{"Policy #2 Crossover Claim", true}}, c.case_fields));
    UpdateCarrier("CAR1", With({{"Type", S("Medicare")}}, c.first_carrier));
    UpdateCarrier("CAR2", With({{"Complimentary_Crossover", false}}, c.second_carrier));
    ASSERT_TRUE(Build(testing::PrimaryRun()));
    EXPECT_THAT(p.Segments({"2320", "2330A", "2330B"}), IsEmpty());
  }
}

// ---------------------------------------------------------------------------
// The other subscriber and the other payer

TEST_F(OtherSubscriberLoopsTest, OtherSubscriberWithoutDateOfBirthHaltsTheRun) {
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Date of Birth", base::Date{}}, {"Sex", S("")}});
  AddSecondaryClaim({{100, 80, 64}});
  Post("I", {{0, 64}});
  p.Build(testing::SecondaryRun());
  EXPECT_TRUE(p.halted());
  const std::vector<std::string> shown = p.ui.MessageTexts();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "Date of Birth is required for CH1, creation halted."),
            shown.end())
      << p.Shown();
  EXPECT_FALSE(std::filesystem::exists(p.working_file()));
}

TEST_F(OtherSubscriberLoopsTest, OtherSubscriberOfAnotherChart) {
  p.AddPatient("INS1", {{"Last Name", S("Acme")},
                        {"First Name", S(" Corp")},
                        {"EntityType", std::int64_t{2}},
                        {"Sex", S("")},
                        {"Date of Birth", base::Date{1950, 1, 2}}});
  UpdateCase({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("20")}});
  UpdateCarrier("CAR2", {{"EMC Payor Number", S("WA00")}});
  AddSecondaryClaim({{100, 80, 64}});
  Post("I", {{0, 64}});
  ASSERT_TRUE(Build());
  EXPECT_EQ(p.Segments({"2320"}).front(), "SBR*P*20*MCR-111**MP****MB");
  const Segments loop2320 = p.Segments({"2320"});
  EXPECT_NE(std::find(loop2320.begin(), loop2320.end(), "DMG*D8*19500102*U"), loop2320.end());
  // An organisation by its joined names; the payer "WA00" takes the policy
  // number as stored; without an address neither N3 nor N4.
  EXPECT_EQ(p.Segments({"2330A"}), (Segments{"NM1*IL*2*ACME CORP*****MI*MCR-111"}));
}

TEST_F(OtherSubscriberLoopsTest, OtherPayerNameIdentifierAndClaimOffice) {
  UpdateCarrier("CAR1", {{"Name", S("A Very Long Carrier Name, Part B of Indiana")},
                         {"EMC Extra 1", S("ALT-77")},
                         {"EMC Sub ID", S("OFF 12")}});
  AddSecondaryClaim({{100, 80, 64}});
  Post("I", {{0, 64}});
  ASSERT_TRUE(Build());
  EXPECT_EQ(p.Segments({"2330B"}),
            (Segments{"NM1*PR*2*A VERY LONG CARRIER NAME PART B OF*****PI*ALT77",
                      "REF*FY*OFF 12"}));
  UpdateCarrier("CAR1", {{"EMC Extra 1", S("")}, {"EMC Payor Number", S("")}});
  ASSERT_TRUE(Build());
  EXPECT_EQ(p.Segments({"2330B"}).front(), "NM1*PR*2*A VERY LONG CARRIER NAME PART B OF");
}

}  // namespace
}  // namespace emc::x12
