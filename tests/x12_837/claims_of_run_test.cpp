#include "x12_837/claims_of_run.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/claim_practice.h"

namespace emc::x12 {
namespace {

using testing::ClaimPractice;
using testing::Fields;

std::string S(const char* text) { return text; }

struct LineCase {
  const char* name;
  db::PolicySlot billed;
  Fields line;
  bool goes_into_file;
};

class LineGoesIntoFileTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineGoesIntoFileTest, TakesChargesAndInASecondaryRunWhatThePrimaryLeftOpen) {
  ClaimPractice practice;
  const std::int64_t entry = practice.AddLine(practice.AddClaim(), GetParam().line);
  db::Table& line = practice.dm().tblTransaction;
  line.SetIndexName("IDXENTRYNUMBER");
  ASSERT_TRUE(line.FindKey({entry}));
  EXPECT_EQ(LineGoesIntoFile(line, GetParam().billed), GetParam().goes_into_file);
}

const Fields kOpenForSecondary{{"Insurance 1 Paid", true},
                               {"Insurance 2 Responsible", true},
                               {"Insurance 1 Amount Paid", -80.0}};

Fields With(Fields fields, Fields more) {
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineGoesIntoFileTest,
    ::testing::Values(
        LineCase{"Charge", db::PolicySlot::kFirst, {}, true},
        LineCase{"ChargeOfTypeH", db::PolicySlot::kFirst, {{"Transaction Type", S("H")}}, true},
        LineCase{"Payment", db::PolicySlot::kFirst, {{"Transaction Type", S("I")}, {"Amount", -50.0}}, false},
        LineCase{"Note", db::PolicySlot::kFirst, {{"Transaction Type", S("Z")}}, false},
        LineCase{"NoType", db::PolicySlot::kFirst, {{"Transaction Type", S("")}}, false},
        LineCase{"SecondaryOpen", db::PolicySlot::kSecond, kOpenForSecondary, true},
        LineCase{"SecondaryPaidInFull", db::PolicySlot::kSecond,
                 With(kOpenForSecondary, {{"Insurance 1 Amount Paid", -100.0}}), false},
        LineCase{"SecondaryPaidToTheDollar", db::PolicySlot::kSecond,
                 With(kOpenForSecondary, {{"Insurance 1 Amount Paid", -99.6}}), false},
        LineCase{"SecondaryNotResponsible", db::PolicySlot::kSecond,
                 With(kOpenForSecondary, {{"Insurance 2 Responsible", false}}), false},
        LineCase{"SecondaryPrimaryNotPaid", db::PolicySlot::kSecond,
                 With(kOpenForSecondary, {{"Insurance 1 Paid", false}}), false},
        LineCase{"SecondaryPayment", db::PolicySlot::kSecond,
                 With(kOpenForSecondary, {{"Transaction Type", S("I")}}), false}),
    testing::ByCaseName());

class ClaimGoesIntoFileTest : public ::testing::Test {
 protected:
  ClaimGoesIntoFileTest() { practice.AddReceiver("OTH1", "NSF1234"); }

  // Whether the claim goes into the file of `run` (program "ANSI837").
  bool GoesIntoFile(std::int64_t claim_number, const db::ClaimRunKind& run = testing::PrimaryRun()) {
    db::TdmOrvaneCurrent& dm = practice.dm();
    dm.tblClaim.SetIndexName("PRIMARY");
    dm.tblTransaction.SetIndexName("idxClaim");
    if (!dm.tblClaim.FindKey({claim_number})) throw std::runtime_error("no such claim");
    return ClaimGoesIntoFile(dm, run, "ansi837 and more");
  }

  ClaimPractice practice;
};

TEST_F(ClaimGoesIntoFileTest, AClaimWithItsRecordsOfTheRunsProgramGoesIn) {
  const std::int64_t claim = practice.AddClaim();
  practice.AddLine(claim);
  EXPECT_TRUE(GoesIntoFile(claim));
  EXPECT_EQ(practice.dm().tblCase.FieldByName("Chart Number").AsString(), "CH1");
  EXPECT_EQ(practice.dm().tblInsurance.FieldByName("Code").AsString(), "CAR1");
  EXPECT_EQ(practice.dm().tblEMCReceivers.FieldByName("Code").AsString(), "RIR1");
}

TEST_F(ClaimGoesIntoFileTest, ClaimsWithoutReceiverProgramLinesCarrierOrCaseStayOut) {
  const Fields missing[] = {{{"EMC Receiver 1", S("")}},
                            {{"EMC Receiver 1", S("NONE")}},
                            {{"EMC Receiver 1", S("OTH1")}},
                            {{"Insurance Carrier 1", S("")}},
                            {{"Insurance Carrier 1", S("NONE")}},
                            {{"Chart Number", S("")}},
                            {{"Case Number", std::int64_t{99}}}};
  for (const Fields& fields : missing) {
    const std::int64_t claim = practice.AddClaim(fields);
    practice.AddLine(claim);
    EXPECT_FALSE(GoesIntoFile(claim)) << fields.front().first;
  }
  EXPECT_FALSE(GoesIntoFile(practice.AddClaim())) << "a claim without lines";
}

TEST_F(ClaimGoesIntoFileTest, RebillRunsLeaveOutClaimsThePayerPaid) {
  const std::int64_t claim = practice.AddClaim();
  practice.AddLine(claim, {{"Insurance 1 Paid", true}});
  EXPECT_TRUE(GoesIntoFile(claim));
  EXPECT_FALSE(GoesIntoFile(claim, testing::RebillRun()));
}

TEST_F(ClaimGoesIntoFileTest, SecondaryRunsTakeTheSecondPayersFieldsAndOpenClaims) {
  const Fields secondary{{"EMC Receiver 1", S("")},
                         {"Insurance Carrier 1", S("")},
                         {"EMC Receiver 2", S("RIR1")},
                         {"Insurance Carrier 2", S("CAR1")}};
  const std::int64_t open = practice.AddClaim(secondary);
  practice.AddLine(open, kOpenForSecondary);
  const std::int64_t paid = practice.AddClaim(secondary);
  practice.AddLine(paid, With(kOpenForSecondary, {{"Insurance 1 Amount Paid", -100.0}}));

  EXPECT_TRUE(GoesIntoFile(open, testing::SecondaryRun()));
  EXPECT_FALSE(GoesIntoFile(open)) << "no primary receiver or carrier";
  EXPECT_FALSE(GoesIntoFile(paid, testing::SecondaryRun()));
}

}  // namespace
}  // namespace emc::x12
