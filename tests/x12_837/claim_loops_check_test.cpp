// Claim files full of subscriber, patient and claim loop segments pass the
// independent structural check of an 837 file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/claim_loop_practice.h"
#include "x12_837/claim_file_check.h"

namespace emc::x12 {
namespace {

using testing::ClaimLoopPractice;
using testing::Fields;

std::string S(const char* text) { return text; }

// Lines at the office, of one unit, pointing at the first diagnosis.
const Fields kAtTheOffice = {
    {"Place of Service", std::string("11")}, {"Units", 1.0}, {"Diagnosis 1", true}};

class ClaimLoopsCheckTest : public ::testing::Test {
 protected:
  ClaimLoopsCheckTest() {
    p.Update("qzpat", "PRIMARY", {S("CH1")},
             {{"Street 1", S("12 Elm St.")},
              {"Street 2", S("Apt 4")},
              {"City", S("Indianapolis")},
              {"State", S("IN")},
              {"Zip Code", S("46204")},
              {"Middle Initial", S("b")},
              {"Social Security Number", S("123-45-6789")},
              {"Signature on File", true}});
    p.AddPatient("INS1", {{"Last Name", S("Doe, Jr")},
                          {"First Name", S("John,Dr")},
                          {"Middle Initial", S("K")},
                          {"Street 1", S("12 Elm St.")}});
    p.AddPatient("GUA1", {{"Last Name", S("Roe")},
                          {"First Name", S("Richard")},
                          {"Street 1", S("9 Pine Rd")},
                          {"City", S("Fishers")},
                          {"State", S("IN")},
                          {"Zip Code", S("46038")}});
    p.Add("qzdia", {{"Code 1", S("401.9")}});
    p.Update("qzins", "PRIMARY", {S("CAR1")},
             {{"Plan Name", S("Gold: Plan*")}, {"EMC Sub ID", S("S-1")}});
  }

  std::vector<std::string> Findings() {
    EXPECT_TRUE(p.Build()) << p.Shown();
    EXPECT_TRUE(p.ui.messages().empty());
    return Check837File(p.working_file());
  }

  ClaimLoopPractice p;
};

TEST_F(ClaimLoopsCheckTest, SubscriberDependantAndGuarantor) {
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
           {{"Policy Number #1", S("XYZ-123")},
            {"Group Number #1", S("G*1")},
            {"PC Claim Number 1", S("PC 1")},
            {"Death Indicator", S("Dead")},
            {"Date Tot Disability From", S("02/01/2024")},
            {"Pregnancy Indicator", true}});
  p.AddLines(p.AddBillableClaim(), 1, kAtTheOffice);
  p.AddCaseClaim({{"Insured #1", S("INS1")},
                  {"Insured Relationship Code #1", S("19")},
                  {"Policy Number #1", S("P-9")},
                  {"Guarantor", S("GUA1")}},
                 kAtTheOffice);
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(ClaimLoopsCheckTest, ClaimWithEveryClaimLevelSegment) {
  p.dm().tblPractice.First();
  p.dm().tblPractice.Edit();
  p.dm().tblPractice.FieldByName("Practice Type").SetString("Chiropractic");
  p.dm().tblPractice.Post();
  p.AddCaseClaim({{"Accept Assignment #1", true},
                  {"Related to Accident", S("Auto")},
                  {"Related to Employment", true},
                  {"Accident State", S("IN")},
                  {"EPSDT", true},
                  {"EPSDT_Code_1", S("AV")},
                  {"Timely_Filing_Indicator", S("7")},
                  {"Date of Injury/Illness", S("01/05/2024")},
                  {"Date First Consulted", base::Date{2023, 12, 2}},
                  {"Date of Manifestation", base::Date{2024, 1, 6}},
                  {"Illness Indicator", S("LMP")},
                  {"Last Xray Date", base::Date{2024, 1, 7}},
                  {"Date Tot Disability From", S("01/09/2024")},
                  {"Hospital Date To", S("01/12/2024")},
                  {"Report type code", S("OZ")},
                  {"Report transmission code", S("BM")},
                  {"Attachment Control Number", S("A*1")},
                  {"Service Authorization Exception Code", S("3")},
                  {"Prior Authorization No", S("PA 5")},
                  {"IDE Number", S("IDE:1")},
                  {"Demonstration_Code", std::int64_t{45}},
                  {"EMC Notes", S("CN1:09*125.5*\r\n@K3 DATA@NTE Seen at home\r\n"
                                  "@CR1 150 X A 0010 ROUND TRIP*STRETCHER~Y*01*04^HOME*HOSPITAL")},
                  {"Code_Category", S("E1")},
                  {"Condition_Indicator", S("L1 L2")},
                  {"Discipline_Type_Code", S("PT")},
                  {"Total_Visits_Rendered", std::int64_t{3}},
                  {"Total_Visits_Projected", std::int64_t{10}},
                  {"Number_of_Visits", std::int64_t{2}},
                  {"Frequency_Period", S("WK")},
                  {"Frequency_Count", std::int64_t{1}},
                  {"Lab Charges", 15.5}},
                 kAtTheOffice);
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(ClaimLoopsCheckTest, AmbulanceRecordOfTenConditions) {
  p.AddCustomDataTable();
  p.AddAmbulanceRecord({{"PatientWeight", std::int64_t{180}},
                        {"TransType", S("X")},
                        {"TransToFor", S("A")},
                        {"MilesTraveled", std::int64_t{12}},
                        {"PurposeOfTrip", S("Dialysis")}});
  p.AddLines(p.AddBillableClaim({{"Diagnosis Code 2", S("401.9")}}), 1, kAtTheOffice);
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace emc::x12
