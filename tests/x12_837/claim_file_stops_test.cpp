// A value of the practice that a claims file cannot carry (a code the
// receiver's lists do not hold, an empty required element) stops the claim
// run before a file is kept, with a message that names the patient, the
// claim, the part of the claim, the element and the value, once for a
// patient and fault however many claims it spoils.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/billing_practice.h"
#include "x12_837/claim_file_stops.h"

namespace emc::x12 {
namespace {

using testing::BillingPractice;
using testing::Fields;

std::string S(const char* text) { return text; }

// A line at the office, of one unit, pointing at the first diagnosis.
const Fields kAtTheOffice = {
    {"Place of Service", std::string("11")}, {"Units", 1.0}, {"Diagnosis 1", true}};

class ClaimFileStopsTest : public ::testing::Test {
 protected:
  ClaimFileStopsTest() {
    p.Update("qzpat", "PRIMARY", {S("CH1")},
             {{"Street 1", S("12 Elm St")},
              {"City", S("Indianapolis")},
              {"State", S("IN")},
              {"Zip Code", S("46204")}});
  }

  // A claim of CH1/1 with one line at the office.
  std::int64_t AddClaim(const Fields& claim = {}, const Fields& line = {}) {
    const std::int64_t number = p.AddBillableClaim(claim);
    Fields fields = kAtTheOffice;
    fields.insert(fields.end(), line.begin(), line.end());
    p.AddLines(number, 1, fields);
    return number;
  }

  // Builds and checks; expects no file kept and returns the messages shown.
  std::vector<std::string> Stops() {
    EXPECT_FALSE(p.BuildCheckedClaimFile());
    EXPECT_FALSE(std::filesystem::exists(p.working_file()));
    EXPECT_FALSE(p.dialog.ClaimFileCreated);
    EXPECT_EQ(p.dialog.lbStatus, "No transmission file was created.");
    for (const auto& message : p.ui.messages()) EXPECT_EQ(message.kind, base::MessageKind::kError);
    return p.ui.MessageTexts();
  }

  BillingPractice p;
};

TEST_F(ClaimFileStopsTest, ASoundPracticeKeepsItsFile) {
  AddClaim();
  EXPECT_TRUE(p.BuildCheckedClaimFile()) << ::testing::PrintToString(p.ui.MessageTexts());
  EXPECT_TRUE(p.ui.messages().empty());
}

// One practice value a row: where it is stored, the value, and the stop.
struct PracticeValue {
  std::string what;
  std::string table;  // "qzpat", "qzcas", "qzphy", "qzcla", "qztrn", "qzpro"
  Fields fields;
  std::string stop;   // after "Patient CH1, claim N, "
};

class PracticeValueTest : public ClaimFileStopsTest,
                          public ::testing::WithParamInterface<PracticeValue> {};

TEST_P(PracticeValueTest, StopsTheRunNamingThePatientAndClaim) {
  const PracticeValue& row = GetParam();
  std::int64_t claim = 0;
  if (row.table == "qzcla") {
    claim = AddClaim(row.fields);
  } else if (row.table == "qztrn") {
    claim = AddClaim({}, row.fields);
  } else {
    claim = AddClaim();
    if (row.table == "qzpat") p.Update("qzpat", "PRIMARY", {S("CH1")}, row.fields);
    if (row.table == "qzphy") p.Update("qzphy", "PRIMARY", {S("DR1")}, row.fields);
    if (row.table == "qzpro") p.Update("qzpro", "PRIMARY", {S("99213")}, row.fields);
    if (row.table == "qzcas") p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, row.fields);
  }
  EXPECT_THAT(Stops(), ::testing::ElementsAre("Patient CH1, claim " + std::to_string(claim) + ", " +
                                              row.stop + ", creation halted."));
}

INSTANTIATE_TEST_SUITE_P(
    PracticeValues, PracticeValueTest,
    ::testing::Values(
        PracticeValue{"PatientState", "qzpat", {{"State", S("XX")}},
                      "subscriber (loop 2010BA): N402 \"XX\" is not a state or province code"},
        PracticeValue{"NoState", "qzpat", {{"State", S("")}},
                      "subscriber (loop 2010BA): N402 is required but empty"},
        PracticeValue{"ProviderState", "qzphy", {{"State", S("ZZ")}},
                      "billing provider (loop 2010AA): N402 \"ZZ\" is not a state or province "
                      "code"},
        PracticeValue{"PlaceOfService", "qztrn", {{"Place of Service", S("ZZ")}},
                      "claim (loop 2300): CLM05-1 \"ZZ\" is not a place of service code"},
        PracticeValue{"ClaimFrequency", "qzcla", {{"Frequency_Type", S("5")}},
                      "claim (loop 2300): CLM05-3 \"5\" is not a claim frequency code (1, 6, 7 or "
                      "8)"},
        PracticeValue{"Assignment", "qzcas", {{"Assignment_Indicator", S("Q")}},
                      "claim (loop 2300): CLM07 \"Q\" is not a Medicare assignment code (A, B, C "
                      "or P)"},
        PracticeValue{"DelayReason", "qzcas", {{"Timely_Filing_Indicator", S("15")}},
                      "claim (loop 2300): CLM20 \"15\" is not a delay reason code"},
        PracticeValue{"AttachmentTransmission", "qzcas",
                      {{"Report type code", S("OZ")}, {"Report transmission code", S("XX")}},
                      "claim (loop 2300): PWK02 \"XX\" is not an attachment transmission code (AA, "
                      "BM, EL, EM or FX)"},
        PracticeValue{"ProcedureCodeQualifier", "qzpro", {{"Code_ID_Qualifier", S("XY")}},
                      "service line (loop 2400): SV101-1 \"XY\" is not a procedure code "
                      "qualifier (HC, IV, N4 or ZZ)"}),
    [](const ::testing::TestParamInfo<PracticeValue>& info) { return info.param.what; });

TEST_F(ClaimFileStopsTest, OneStopForAPatientAndFaultWhateverTheClaims) {
  const std::int64_t first = AddClaim();
  const std::int64_t second = AddClaim();
  const std::int64_t third = AddClaim();
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"State", S("XX")}});
  // A second patient with the same fault, and a fault of one claim's line.
  p.AddPatient("CH2", {{"Street 1", S("9 Pine Rd")},
                       {"City", S("Fishers")},
                       {"State", S("XX")},
                       {"Zip Code", S("46038")}});
  const std::int64_t kase = p.AddCase("CH2", {{"Assigned Provider", S("DR1")}});
  const std::int64_t of_ch2 = AddClaim({{"Chart Number", S("CH2")}, {"Case Number", kase}},
                                       {{"Place of Service", S("ZZ")}});
  EXPECT_THAT(
      Stops(),
      ::testing::ElementsAre(
          "Patient CH1, claims " + std::to_string(first) + ", " + std::to_string(second) + " and " +
              std::to_string(third) +
              ", subscriber (loop 2010BA): N402 \"XX\" is not a state or province code, creation "
              "halted.",
          "Patient CH2, claim " + std::to_string(of_ch2) +
              ", subscriber (loop 2010BA): N402 \"XX\" is not a state or province code, creation "
              "halted.",
          "Patient CH2, claim " + std::to_string(of_ch2) +
              ", claim (loop 2300): CLM05-1 \"ZZ\" is not a place of service code, creation "
              "halted."));
}

// The findings of the program's own (the file's structure, the envelope)
// name no patient: they are listed in one box, as before.
TEST(StopsForFindingsTest, FindingsOutsideTheClaimsGoIntoOneList) {
  const ClaimPlaces claims = {{3, 101, "CH1"}, {10, 101, "CH1"}, {30, 102, "CH2"}};
  const std::vector<ClaimFileFinding> findings = {
      {0, "", "", "the file does not end with a segment terminator",
       "the file does not end with a segment terminator"},
      {4, "header", "", "the loop has no REF*87", "segment 4 (header): the loop has no REF*87"},
      {12, "2010BA", "N402", "\"XX\" is not a state or province code",
       "segment 12 (N4, loop 2010BA): N402 \"XX\" is not a state or province code"},
      {14, "2300", "", "out of order: REF belongs before K3 in loop 2300",
       "segment 14 (REF, loop 2300): out of order: REF belongs before K3 in loop 2300"},
      {31, "2010CA", "N402", "\"XX\" is not a state or province code",
       "segment 31 (N4, loop 2010CA): N402 \"XX\" is not a state or province code"},
      {5, "2010AA", "N402", "\"ZZ\" is not a state or province code",
       "segment 5 (N4, loop 2010AA): N402 \"ZZ\" is not a state or province code"},
  };
  const base::RunConditions stops = StopsForFindings(findings, claims);
  ASSERT_EQ(stops.size(), 4u);
  EXPECT_EQ(stops[0].message,
            "Patient CH1, claim 101, subscriber (loop 2010BA): N402 \"XX\" is not a state or "
            "province code, creation halted.");
  EXPECT_EQ(stops[0].claim, 101);
  EXPECT_EQ(stops[1].message,
            "Patient CH2, claim 102, patient (loop 2010CA): N402 \"XX\" is not a state or province "
            "code, creation halted.");
  EXPECT_EQ(stops[2].message,
            "Patient CH1, claim 101, billing provider (loop 2010AA): N402 \"ZZ\" is not a state or "
            "province code, creation halted.");
  EXPECT_EQ(stops[3].message,
            "The claims file did not pass its check before sending:\r\n"
            "the file does not end with a segment terminator\r\n"
            "segment 4 (header): the loop has no REF*87\r\n"
            "segment 14 (REF, loop 2300): out of order: REF belongs before K3 in loop 2300\r\n"
            "No file was kept, creation halted.");
  for (const base::RunCondition& stop : stops) EXPECT_EQ(stop.kind, base::MessageKind::kError);
}

TEST(StopsForFindingsTest, NamesFiveClaimsAndCountsTheRestAndShowsTwentyStops) {
  ClaimPlaces claims;
  std::vector<ClaimFileFinding> findings;
  for (int n = 1; n <= 7; ++n) {
    claims.push_back({static_cast<std::size_t>(n * 10), n, "CH1"});
    findings.push_back({static_cast<std::size_t>(n * 10 + 3), "2010BA", "N402", "\"XX\" is not",
                        ""});
  }
  EXPECT_EQ(StopsForFindings(findings, claims).front().message,
            "Patient CH1, claims 1, 2, 3, 4, 5 and 2 more, subscriber (loop 2010BA): N402 \"XX\" "
            "is not, creation halted.");

  claims.clear();
  findings.clear();
  for (int n = 1; n <= 25; ++n) {
    claims.push_back({static_cast<std::size_t>(n * 10), n, "CH" + std::to_string(n)});
    findings.push_back({static_cast<std::size_t>(n * 10 + 3), "2010BA", "N402", "is required but empty", ""});
  }
  const base::RunConditions stops = StopsForFindings(findings, claims);
  ASSERT_EQ(stops.size(), 21u);
  EXPECT_EQ(stops[19].message,
            "Patient CH20, claim 20, subscriber (loop 2010BA): N402 is required but empty, creation "
            "halted.");
  EXPECT_EQ(stops[20].message,
            "... and 5 more values of the practice that a claims file cannot carry, creation "
            "halted.");
}

}  // namespace
}  // namespace emc::x12
