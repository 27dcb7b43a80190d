// Loops 2000B to 2010CA of the claim file: the subscriber and the payer,
// the responsible party, the patient who is not the subscriber, the checks
// that stop a run, and the missing dates that halt it.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/claim_loop_practice.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/written_segments.h"
#include "x12_837/subscriber_loops.h"

namespace emc::x12 {
namespace {

using testing::ClaimLoopPractice;
using testing::Fields;
using Segments = std::vector<std::string>;

// Turns a literal into std::string, the form in which every text field value in these tests is
// given.
std::string S(const char* text) { return text; }

// The fixture stores, through the practice helper p, a case CH1/1 with policy XYZ-123 and group
// GRP 7, a carrier CAR1 with plan Gold Plan, and patient CH1's address and SSN. Each test then
// adds claims, calls Build and reads back the segments of the subscriber loops.
class SubscriberLoopsTest : public ::testing::Test {
 protected:
  SubscriberLoopsTest() {
    // The first policy and group sit on the case keyed by chart CH1 and case 1. The expected NM1
    // identifier XYZ123 comes from this policy with its dash dropped.
    p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
             {{"Policy Number #1", S("XYZ-123")}, {"Group Number #1", S("GRP 7")}});
    p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"Plan Name", S("Gold Plan")}});
    // These patient values show up, cleaned, in the expected output. The zip 46204-1234 becomes
    // 462041234, and the SSN becomes REF*SY*123456789 once the patient is a dependant.
    p.Update("qzpat", "PRIMARY", {S("CH1")},
             {{"Street 1", S("12 Elm St.")},
              {"City", S("Indianapolis")},
              {"State", S("IN")},
              {"Zip Code", S("46204-1234")},
              {"Social Security Number", S("123-45-6789")}});
  }

  // One claim of CH1/1 with one line; the case takes `case_fields`.
  void AddClaim(const Fields& case_fields = {}, const Fields& claim_fields = {}) {
    // An empty case_fields skips the update, so the constructor's case values stand. Otherwise the
    // fields go onto the same CH1/1 case before the claim is added, so that claim sees them.
    if (!case_fields.empty())
      p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, case_fields);
    // AddBillableClaim returns the new claim's id, which then gets exactly one line.
    p.AddLines(p.AddBillableClaim(claim_fields), 1);
  }

  // The insured "INS1" of a patient who is not the subscriber.
  void AddInsured(const Fields& extra = {}) {
    // These defaults produce the expected subscriber "NM1*IL*1*DOE*JOHN*K".
    Fields fields = {{"Last Name", S("Doe")},
                     {"First Name", S("John")},
                     {"Middle Initial", S("K")},
                     {"Date of Birth", base::Date{1958, 1, 20}},
                     {"Sex", S("Male")}};
    // Extras come after the defaults. The tests rely on a later entry of the same name taking
    // effect: a second "Last Name" of "Doe, Jr" yields DOE with suffix JR.
    fields.insert(fields.end(), extra.begin(), extra.end());
    p.AddPatient("INS1", fields);
  }

  // A hard stop leaves exactly one UI message, prefixed "Error: ", with no working file on disk
  // and ClaimFileCreated unset. Halts, by contrast, are checked with ExpectHalted.
  void ExpectStopped(const std::string& message) {
    EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"Error: " + message});
    EXPECT_FALSE(std::filesystem::exists(p.working_file()));
    EXPECT_FALSE(p.dialog.ClaimFileCreated);
  }

  // Holds everything a test shares: the tables, the UI messages, the dialog flag and the working
  // file.
  ClaimLoopPractice p;
};

// The loops written from a claim value alone, without a practice database:
// ANN DOE (chart CH1), holder of her own policy XYZ-123 of group GRP 7 with
// the carrier CAR1.
class SubscriberLoopsOfAValueTest : public ::testing::Test {
 protected:
  // The claim value is filled by hand so WriteSubscriberLoops can be called without building from
  // tables.
  SubscriberLoopsOfAValueTest() {
    claim.number = 1;
    claim.case_number = "1";
    PersonRecord& patient = claim.patient;
    patient.chart = "CH1";
    patient.entity_type = "1";
    patient.last_name = "Doe";
    patient.first_name = "Ann";
    patient.street_1 = "12 Elm St.";
    patient.city = "Indianapolis";
    patient.state = "IN";
    patient.zip = "46204-1234";
    patient.birth_date = "19600402";
    patient.sex = "Female";
    patient.ssn = "123-45-6789";
    // Copying the patient into insured makes them the same person, so the output is a self claim:
    // SBR02 is 18, the HL child code is 0 and no patient level follows. A test that changes the
    // patient must copy it again, as the date-of-birth test does.
    claim.insured = patient;
    claim.carrier.type = "Commercial";
    claim.carrier.name = "Carrier CAR1";
    claim.carrier.plan_name = "Gold Plan";
    claim.carrier.payer_number = "PAY01";
    claim.kase.group = "GRP 7";
    claim.kase.policy = "XYZ-123";
  }

  // The segments written, upper-cased as sent, behind a billing provider
  // level numbered 1.
  Segments Write() {
    // Write opens the main file in the scratch folder, writes, closes, and then parses the
    // segments back from kWorkingFileName.
    TANSIFile file(folder.path());
    file.OpenMainFile();
    // HLCount 1 stands for the billing provider level written before, so the subscriber level
    // comes out as "HL*2*1*22*0".
    file.HLCount = 1;
    WriteSubscriberLoops(file, conditions, claim);
    file.Close();
    return testing::WrittenSegments(folder.path() / kWorkingFileName);
  }

  testing::ScratchFolder folder;
  // Gathers the conditions raised while writing. An empty list means nothing called for a halt.
  base::RunConditions conditions;
  BilledClaim claim;
};

TEST_F(SubscriberLoopsOfAValueTest, PatientWhoIsTheSubscriber) {
  // Upper-casing and cleaning are traced here. "12 Elm St." loses its period, the dash leaves the
  // policy and the zip, and SBR09 is CI because the carrier type is Commercial.
  EXPECT_EQ(Write(), (Segments{"HL*2*1*22*0", "SBR*P*18*GRP 7*GOLD PLAN*****CI",
                               "NM1*IL*1*DOE*ANN****MI*XYZ123", "N3*12 ELM ST",
                               "N4*INDIANAPOLIS*IN*462041234", "DMG*D8*19600402*F",
                               "NM1*PR*2*CARRIER CAR1*****PI*PAY01"}));
  EXPECT_TRUE(conditions.empty());
}

TEST_F(SubscriberLoopsOfAValueTest, AMissingDateOfBirthHaltsTheRunAndLeavesTheDateEmpty) {
  // The insured is a separate copy, so the cleared date must be copied again or the insured would
  // keep it.
  claim.patient.birth_date.clear();
  claim.insured = claim.patient;
  // Index 5 is DMG. The segment is still written, with an empty date element, while the halt goes
  // into conditions tagged with claim 1.
  EXPECT_EQ(Write().at(5), "DMG*D8**F");
  ASSERT_EQ(conditions.size(), 1u);
  EXPECT_EQ(conditions[0].message,
            "Date of Birth is required for patient/guarantor CH1, creation halted.");
  EXPECT_EQ(conditions[0].claim, 1);
}

// A build from the tables gives the same segments as the hand-filled value, so the fixture's table
// fields map onto those claim fields.
TEST_F(SubscriberLoopsTest, PatientWhoIsTheSubscriber) {
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments(), (Segments{"HL*2*1*22*0", "SBR*P*18*GRP 7*GOLD PLAN*****CI",
                                              "NM1*IL*1*DOE*ANN****MI*XYZ123", "N3*12 ELM ST",
                                              "N4*INDIANAPOLIS*IN*462041234", "DMG*D8*19600402*F",
                                              "NM1*PR*2*CARRIER CAR1*****PI*PAY01"}));
  EXPECT_TRUE(p.ui.messages().empty());
  EXPECT_TRUE(p.dialog.ClaimFileCreated);
}

// With insured INS1 and relationship 19, SBR02 is empty and the subscriber HL has child code 1.
// The subscriber gets no address or DMG. A patient level HL*3*2*23*0 follows, carrying PAT*19 and
// the patient's name, address, DMG and SSN.
TEST_F(SubscriberLoopsTest, DependantOfTheInsured) {
  AddInsured();
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("19")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments(),
            (Segments{"HL*2*1*22*1", "SBR*P**GRP 7*GOLD PLAN*****CI",
                      "NM1*IL*1*DOE*JOHN*K***MI*XYZ123", "NM1*PR*2*CARRIER CAR1*****PI*PAY01",
                      "HL*3*2*23*0", "PAT*19", "NM1*QC*1*DOE*ANN", "N3*12 ELM ST",
                      "N4*INDIANAPOLIS*IN*462041234", "DMG*D8*19600402*F", "REF*SY*123456789"}));
  // The subscriber level is traced by the insured's chart number.
  EXPECT_EQ(p.LabelOf("HL*2*1*22*1"), "LOOP2000B  INS1 \f");
  EXPECT_EQ(p.LabelOf("HL*3*2*23*0"), "LOOP2000C  CH1 \f");
  EXPECT_TRUE(p.ui.messages().empty());
}

// Three claims are built in order: self, a case whose insured is INS1 with relationship 01, then
// self again. The second is the only one with a patient level.
TEST_F(SubscriberLoopsTest, HierarchyNumbersRunThroughTheTransactionSet) {
  AddInsured();
  AddClaim();
  p.AddCaseClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("01")}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  Segments levels;
  for (const std::string& segment : p.SubscriberSegments()) {
    // Only HL segments are kept, so the check on numbering ignores every other segment.
    if (segment.starts_with("HL*")) levels.push_back(segment);
  }
  // The counter does not restart per claim. Every 2000B points to billing provider level 1, and
  // the 2000C at 4 points to its own 2000B at 3.
  EXPECT_EQ(levels, (Segments{"HL*2*1*22*0", "HL*3*1*22*1", "HL*4*3*23*0", "HL*5*1*22*0"}));
}

// SBR09 by the carrier's type.
struct FilingCase {
  const char* carrier_type;
  const char* code;
};

class FilingIndicatorTest : public SubscriberLoopsOfAValueTest,
                            public ::testing::WithParamInterface<FilingCase> {};

TEST_P(FilingIndicatorTest, FollowsTheCarrierType) {
  // Only SBR09 changes with the carrier type; the rest of the SBR stays the base case's.
  claim.carrier.type = GetParam().carrier_type;
  EXPECT_EQ(Write().at(1), std::string("SBR*P*18*GRP 7*GOLD PLAN*****") + GetParam().code);
}

// Unlisted text falls back to CI: the empty type maps to CI, like Commercial. PPO is the one type
// sent as the digits 12.
INSTANTIATE_TEST_SUITE_P(CarrierTypes, FilingIndicatorTest,
                         ::testing::Values(FilingCase{"FECA", "OF"}, FilingCase{"Medicare", "MB"},
                                           FilingCase{"Medicaid", "MC"},
                                           FilingCase{"Blue Cross/Shield", "BL"},
                                           FilingCase{"Champus", "CH"},
                                           FilingCase{"ChampsVA", "VA"},
                                           FilingCase{"Worker's Comp", "WC"},
                                           FilingCase{"HMO", "HM"}, FilingCase{"PPO", "12"},
                                           FilingCase{"Commercial", "CI"}, FilingCase{"", "CI"}),
                         [](const ::testing::TestParamInfo<FilingCase>& info) {
                           // Each instance is named from its carrier type through NameFrom.
                           return testing::NameFrom(info.param.carrier_type);
                         });

// SBR03: the group number, except the placeholder "NONE" of a Medicare
// policy.
struct GroupCase {
  const char* name;
  const char* carrier_type;
  const char* group;
  const char* sbr;
};

class GroupNumberTest : public SubscriberLoopsOfAValueTest,
                        public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupNumberTest, IsSentUnlessMedicareHasNone) {
  claim.carrier.type = GetParam().carrier_type;
  claim.kase.group = GetParam().group;
  // Only the SBR at index 1 is compared; the other segments are left to the base tests.
  EXPECT_EQ(Write().at(1), GetParam().sbr);
}

// Medicare's lowercase "none" leaves SBR03 empty, so the match ignores case. Medicaid's "None" is
// kept and upper-cased. A real Medicare group G1 is sent, and an empty group gives an empty
// element.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupNumberTest,
    ::testing::Values(GroupCase{"MedicareNone", "Medicare", "none", "SBR*P*18**GOLD PLAN*****MB"},
                      GroupCase{"MedicareGroup", "Medicare", "G1", "SBR*P*18*G1*GOLD PLAN*****MB"},
                      GroupCase{"MedicaidNone", "Medicaid", "None",
                                "SBR*P*18*NONE*GOLD PLAN*****MC"},
                      GroupCase{"NoGroup", "Commercial", "", "SBR*P*18**GOLD PLAN*****CI"}),
    testing::ByCaseName());

// A secondary claim of CH1/1 whose primary carrier "CAR0" paid part of it.
class SecondarySubscriberTest : public SubscriberLoopsTest {
 protected:
  // Builds a secondary claim. CAR0 is carrier 1 and CAR1 carrier 2 (receiver RIR1), and the case's
  // second policy P2, group SEC 9 and Insurance_Type_Code come into play. CAR1's type is set first
  // so the SBR09 of the second payer follows it.
  void AddSecondaryClaim(const char* carrier_type, std::int64_t insurance_type_code) {
    p.AddCarrier("CAR0");
    p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"Type", S(carrier_type)}});
    p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
             {{"Group Number #2", S("SEC 9")},
              {"Policy Number #2", S("P2")},
              {"Insurance_Type_Code", insurance_type_code}});
    const std::int64_t claim = p.AddBillableClaim({{"EMC Receiver 2", S("RIR1")},
                                                   {"Insurance Carrier 2", S("CAR1")},
                                                   {"Insurance Carrier 1", S("CAR0")},
                                                   {"Secondary Billing Method", S("E")},
                                                   {"Claim Status 2", S("1")}});
    // On the billed line, insurer 1 has paid 60 and insurer 2 is responsible for the rest.
    p.AddLine(claim, {{"Insurance 1 Paid", true},
                      {"Insurance 2 Responsible", true},
                      {"Insurance 1 Amount Paid", -60.0}});
    // The primary payment, which dates the line's adjudication.
    p.AddLine(claim, {{"Transaction Type", S("I")},
                      {"Amount", -60.0},
                      {"Date From", base::Date{2024, 3, 20}}});
  }
};

// Medicare with type code 0 leaves SBR03 empty even though SEC 9 is stored, and puts 47 in SBR05.
// SBR01 is S, and NM1 carries the second policy P2.
TEST_F(SecondarySubscriberTest, MedicareSendsNoGroupAndWorkingAgedForTypeZero) {
  AddSecondaryClaim("Medicare", 0);
  ASSERT_TRUE(p.Build(testing::SecondaryRun())) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(1), "SBR*S*18**GOLD PLAN*47****MB");
  EXPECT_EQ(p.SubscriberSegments().at(2), "NM1*IL*1*DOE*ANN****MI*P2");
}

// A non-Medicare carrier sends the second group SEC 9. Type code 0 then leaves SBR05 empty.
TEST_F(SecondarySubscriberTest, OtherCarriersSendTheGroupAndNoTypeForZero) {
  AddSecondaryClaim("Commercial", 0);
  ASSERT_TRUE(p.Build(testing::SecondaryRun())) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(1), "SBR*S*18*SEC 9*GOLD PLAN*****CI");
}

// The message names the holder of the billed policy: in a secondary run
// the second insured, not the first.
TEST_F(SecondarySubscriberTest, SelfRelationshipNamesTheSecondInsured) {
  // INS1 with relationship 19 would be valid for a primary run. The secondary run reads Insured
  // #2, whose relationship 18 means "Self", and this triggers the stop.
  AddInsured();
  p.AddPatient("INS2", {{"Last Name", S("Poe")}});
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
           {{"Insured #1", S("INS1")},
            {"Insured Relationship Code #1", S("19")},
            {"Insured #2", S("INS2")},
            {"Insured Relationship Code #2", S("18")}});
  AddSecondaryClaim("Commercial", 0);
  // A stop makes Build return false, unlike the halts at the end of this file, where Build returns
  // true.
  EXPECT_FALSE(p.Build(testing::SecondaryRun()));
  ExpectStopped(
      "Invalid relationship to insured, please check chart number CH1 in Case number 1.  The "
      "relationship to insured cannot be \"Self\" or the chart number INS2 listed as policy "
      "holder is invalid for this Case.");
}

// A nonzero type code goes into SBR05 unchanged. Medicare still drops the group.
TEST_F(SecondarySubscriberTest, AnotherTypeCodeIsSentAsStored) {
  AddSecondaryClaim("Medicare", 12);
  ASSERT_TRUE(p.Build(testing::SecondaryRun())) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(1), "SBR*S*18**GOLD PLAN*12****MB");
}

TEST_F(SubscriberLoopsTest, InsuredNamesWithSuffixAndPrefixAfterTheirComma) {
  // Text after a comma in the last name becomes the suffix JR in NM107. Text after a comma in the
  // first name, "Dr", is dropped, leaving JOHN.
  AddInsured({{"Last Name", S("Doe, Jr")}, {"First Name", S("John,Dr")}});
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("19")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  // The prefix has no element in this version of the claim file.
  EXPECT_EQ(p.SubscriberSegments().at(2), "NM1*IL*1*DOE*JOHN*K**JR*MI*XYZ123");
}

TEST_F(SubscriberLoopsTest, ALongSuffixIsCutToItsElementsLength) {
  // "the third junior" loses its blanks and is upper-cased to THETHIRDJUNIOR, then cut to its
  // first ten characters, THETHIRDJU.
  AddInsured({{"Last Name", S("Doe,the third junior")}});
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("19")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(2), "NM1*IL*1*DOE*JOHN*K**THETHIRDJU*MI*XYZ123");
}

// EntityType 2 gives NM102 2 and a single name element. "Acme" and " Corp" are joined into "ACME
// CORP", with no first name or middle initial.
TEST_F(SubscriberLoopsTest, OrganisationInsuredHasOneName) {
  AddInsured(
      {{"Last Name", S("Acme")}, {"First Name", S(" Corp")}, {"EntityType", std::int64_t{2}}});
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("20")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(2), "NM1*IL*2*ACME CORP*****MI*XYZ123");
}

// An empty policy drops the MI qualifier along with the identifier, and the empty elements that
// would have led up to them.
TEST_F(SubscriberLoopsTest, PolicyWithoutNumberSendsNoIdentifier) {
  AddClaim({{"Policy Number #1", S("")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(2), "NM1*IL*1*DOE*ANN");
}

// For payer WA00 the dash stays in the policy: XYZ-123, not XYZ123.
TEST_F(SubscriberLoopsTest, PayerWA00TakesThePolicyNumberAsStored) {
  p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"EMC Payor Number", S("WA00")}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(2), "NM1*IL*1*DOE*ANN****MI*XYZ-123");
}

// The separators *, : and ~ each become a blank. CR and LF each become a blank too, which gives
// "JO  HN" with two spaces. The group gets the same treatment: "G*1:2" becomes "G 1 2".
TEST_F(SubscriberLoopsTest, SeparatorsInStoredNamesBecomeBlanks) {
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Last Name", S("Do*e:x~y")}});
  AddInsured({{"Last Name", S("Do*e:x~y")}, {"First Name", S("Jo\r\nhn")}});
  AddClaim({{"Insured #1", S("INS1")},
            {"Insured Relationship Code #1", S("19")},
            {"Group Number #1", S("G*1:2")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  const Segments segments = p.SubscriberSegments();
  EXPECT_EQ(segments.at(1), "SBR*P**G 1 2*GOLD PLAN*****CI");
  EXPECT_EQ(segments.at(2), "NM1*IL*1*DO E X Y*JO  HN*K***MI*XYZ123");
  EXPECT_EQ(segments.at(6), "NM1*QC*1*DO E X Y*ANN");
}

// DMG03 from "Sex".
struct GenderCase {
  const char* sex;
  const char* dmg;
};

class GenderTest : public SubscriberLoopsTest, public ::testing::WithParamInterface<GenderCase> {};

// In a self claim, DMG is the segment at index 5.
TEST_P(GenderTest, IsFemaleMaleOrUnknown) {
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Sex", S(GetParam().sex)}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(5), GetParam().dmg);
}

// "male" maps to M, so the match ignores case. Unknown, empty and any other text all give U.
INSTANTIATE_TEST_SUITE_P(Sexes, GenderTest,
                         ::testing::Values(GenderCase{"Female", "DMG*D8*19600402*F"},
                                           GenderCase{"male", "DMG*D8*19600402*M"},
                                           GenderCase{"Unknown", "DMG*D8*19600402*U"},
                                           GenderCase{"", "DMG*D8*19600402*U"},
                                           GenderCase{"Other", "DMG*D8*19600402*U"}),
                         [](const ::testing::TestParamInfo<GenderCase>& info) {
                           return testing::NameFrom(info.param.sex);
                         });

// With every address field empty, both N3 and N4 are left out and DMG follows the NM1 directly.
TEST_F(SubscriberLoopsTest, AddressSegmentsWithoutAnyValueAreLeftOut) {
  p.Update("qzpat", "PRIMARY", {S("CH1")},
           {{"Street 1", S("")}, {"City", S("")}, {"State", S("")}, {"Zip Code", S("")}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments(), (Segments{"HL*2*1*22*0", "SBR*P*18*GRP 7*GOLD PLAN*****CI",
                                              "NM1*IL*1*DOE*ANN****MI*XYZ123", "DMG*D8*19600402*F",
                                              "NM1*PR*2*CARRIER CAR1*****PI*PAY01"}));
}

// With only the zip empty, N4 keeps city and state and writes no trailing empty element.
TEST_F(SubscriberLoopsTest, PartAddressIsSentForTheReceiverToName) {
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Zip Code", S("")}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(4), "N4*INDIANAPOLIS*IN");
}

// For a self claim, PAT sits in 2000B right after SBR. "Dead" with "3/1/2024" fills PAT05 D8 and
// PAT06 20240301, and pregnancy puts Y in PAT09.
TEST_F(SubscriberLoopsTest, DeceasedPatientWhoIsTheSubscriber) {
  AddClaim({{"Death Indicator", S("Dead")},
            {"Date Tot Disability From", S("3/1/2024")},
            {"Pregnancy Indicator", true}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(2), "PAT*****D8*20240301***Y");
  EXPECT_TRUE(p.ui.messages().empty());
}

// The two-digit year in 02/29/24 becomes 20240229. For a dependant, PAT appears only in 2000C,
// after the relationship 19.
TEST_F(SubscriberLoopsTest, DeceasedDependant) {
  AddInsured();
  AddClaim({{"Insured #1", S("INS1")},
            {"Insured Relationship Code #1", S("19")},
            {"Death Indicator", S("Dead")},
            {"Date Tot Disability From", S("02/29/24")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  const Segments segments = p.SubscriberSegments();
  EXPECT_EQ(segments.at(2).substr(0, 6), "NM1*IL");  // no PAT in 2000B
  EXPECT_EQ(segments.at(5), "PAT*19****D8*20240229");
}

// Pregnancy alone still writes empty elements up to PAT09 Y.
TEST_F(SubscriberLoopsTest, PregnantDependant) {
  AddInsured();
  AddClaim({{"Insured #1", S("INS1")},
            {"Insured Relationship Code #1", S("01")},
            {"Pregnancy Indicator", true}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(5), "PAT*01********Y");
}

// The asterisk becomes a blank. The REF carries the 2010CA label, yet in a self claim it sits at
// index 6.
TEST_F(SubscriberLoopsTest, PropertyAndCasualtyClaimNumberTracedAsThePatients) {
  AddClaim({{"PC Claim Number 1", S("PC-77*1")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.Segments({"2010CA"}), Segments{"REF*Y4*PC-77 1"});
  EXPECT_EQ(p.SubscriberSegments().at(6), "REF*Y4*PC-77 1");  // after DMG of 2010BA
}

// The 35-digit number is cut to its first 30 characters.
TEST_F(SubscriberLoopsTest, PropertyAndCasualtyClaimNumberIsCutToItsElementsLength) {
  AddClaim({{"PC Claim Number 1", S("12345678901234567890123456789012345")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.Segments({"2010CA"}), Segments{"REF*Y4*123456789012345678901234567890"});
}

// Periods are removed before the cut, so "A.B.C." becomes "ABC". The cleaned name is then cut to
// 35 characters, ending in "IND". The sub ID loses its dash and follows the payer NM1 as REF*FY.
TEST_F(SubscriberLoopsTest, PayerNameIsCutAfterCleaningAndSubIdFollows) {
  p.Update("qzins", "PRIMARY", {S("CAR1")},
           {{"Name", S("A.B.C. Mutual Insurance Company of Indiana")}, {"EMC Sub ID", S("SUB-9")}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  const Segments segments = p.SubscriberSegments();
  EXPECT_EQ(segments.at(6), "NM1*PR*2*ABC MUTUAL INSURANCE COMPANY OF IND*****PI*PAY01");
  EXPECT_EQ(segments.at(7), "REF*FY*SUB9");
}

// Payers that take claims on paper want their address.
class PayerAddressTest : public SubscriberLoopsTest,
                         public ::testing::WithParamInterface<const char*> {};

// For these payer numbers, the carrier's street and city come out as N3 and N4 after the payer
// NM1, giving nine segments instead of seven.
TEST_P(PayerAddressTest, IsSentForPaperPayers) {
  p.Update("qzins", "PRIMARY", {S("CAR1")},
           {{"EMC Payor Number", S(GetParam())},
            {"Street 1", S("PO Box 7")},
            {"City", S("Carmel")},
            {"State", S("IN")},
            {"Zip Code", S("46032")}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  const Segments segments = p.SubscriberSegments();
  ASSERT_EQ(segments.size(), 9u);
  EXPECT_EQ(segments.at(6), std::string("NM1*PR*2*CARRIER CAR1*****PI*") + GetParam());
  EXPECT_EQ(segments.at(7), "N3*PO BOX 7");
  EXPECT_EQ(segments.at(8), "N4*CARMEL*IN*46032");
}

INSTANTIATE_TEST_SUITE_P(Payers, PayerAddressTest,
                         ::testing::Values("PAPER", "TWCCP", "01260", "PRINT"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return testing::NameFrom(info.param);
                         });

// With a payer number outside the list, the stored street is ignored and the count stays at the
// base case's seven.
TEST_F(SubscriberLoopsTest, ElectronicPayerGetsNoAddress) {
  p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"Street 1", S("PO Box 7")}});
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().size(), 7u);
}

// The four guarantors cover a full name and address, a missing street with an empty middle
// initial, an organisation, and (on the claims below) the patient and a chart that has no record.
TEST_F(SubscriberLoopsTest, GuarantorOtherThanThePatientIsTheResponsibleParty) {
  p.AddPatient("GUA1", {{"Last Name", S("Roe")},
                        {"First Name", S("Richard")},
                        {"Middle Initial", S("M")},
                        {"Street 1", S("9 Pine Rd")},
                        {"City", S("Fishers")},
                        {"State", S("IN")},
                        {"Zip Code", S("46038")}});
  p.AddPatient("GUA2", {{"Last Name", S("Roe")},
                        {"First Name", S("Sue")},
                        {"Middle Initial", S("")},
                        {"City", S("Fishers")}});
  p.AddPatient("GUA3", {{"Last Name", S("Roe Trust")},
                        {"First Name", S(" Fund")},
                        {"Middle Initial", S("Q")},
                        {"EntityType", std::int64_t{2}}});
  AddClaim({{"Guarantor", S("GUA1")}});
  // Each guarantor gets a further claim. CH1 is the patient and NOBODY has no record, and neither
  // adds any 2010BC segment.
  for (const char* guarantor : {"GUA2", "GUA3", "CH1", "NOBODY"}) {
    p.AddCaseClaim({{"Guarantor", S(guarantor)}});
  }
  ASSERT_TRUE(p.Build()) << p.Shown();
  // Only segments labelled 2010BC are read. GUA2 gives an NM1 ending at the first name and an N4
  // holding only the city, with no N3. GUA3 has its two names joined.
  EXPECT_EQ(p.Segments({"2010BC"}),
            (Segments{"NM1*QD*1*ROE*RICHARD*M", "N3*9 PINE RD", "N4*FISHERS*IN*46038",
                      "NM1*QD*1*ROE*SUE", "N4*FISHERS", "NM1*QD*2*ROE TRUST FUND"}));
}

// The empty first name keeps its element, so the initial "q" lands in NM105, upper-cased.
TEST_F(SubscriberLoopsTest, PatientNameWithMiddleInitialOnly) {
  AddInsured();
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"First Name", S("")}, {"Middle Initial", S("q")}});
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("19")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.SubscriberSegments().at(6), "NM1*QC*1*DOE**Q");
}

// "--- --" holds no digits, so no REF*SY is written and DMG is last. "Apt. 4" becomes the second
// N3 element, APT 4.
TEST_F(SubscriberLoopsTest, PatientWithSecondStreetAndNoSocialSecurityNumber) {
  AddInsured();
  p.Update("qzpat", "PRIMARY", {S("CH1")},
           {{"Street 2", S("Apt. 4")}, {"Social Security Number", S("--- --")}});
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("19")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  const Segments segments = p.SubscriberSegments();
  EXPECT_EQ(segments.at(7), "N3*12 ELM ST*APT 4");
  EXPECT_EQ(segments.back(), "DMG*D8*19600402*F");
}

// A missing date of birth or death halts the run: the message per claim,
// the walk goes on, no file is kept.
TEST_F(SubscriberLoopsTest, SubscriberWithoutDateOfBirthHaltsTheRun) {
  // The empty date halts both claims, giving one message per claim. For a self claim the message
  // says "patient/guarantor".
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Date of Birth", base::Date{}}});
  AddClaim();
  AddClaim();
  // A halt still lets Build return true; ExpectHalted checks the messages.
  EXPECT_TRUE(p.Build()) << p.Shown();
  p.ExpectHalted({"Date of Birth is required for patient/guarantor CH1, creation halted.",
                "Date of Birth is required for patient/guarantor CH1, creation halted."});
}

TEST_F(SubscriberLoopsTest, DependantWithoutDateOfBirthHaltsTheRun) {
  AddInsured();
  p.Update("qzpat", "PRIMARY", {S("CH1")}, {{"Date of Birth", base::Date{}}});
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("19")}});
  EXPECT_TRUE(p.Build()) << p.Shown();
  // For a dependant, the message names only "patient".
  p.ExpectHalted({"Date of Birth is required for patient CH1, creation halted."});
}

TEST_F(SubscriberLoopsTest, DeceasedWithoutDateOfDeathHaltsTheRun) {
  // "GRADUAL" is not a date, so it counts as missing. The message calls the field "Date Total
  // Disability From".
  AddClaim({{"Death Indicator", S("Dead")}, {"Date Tot Disability From", S("GRADUAL")}});
  EXPECT_TRUE(p.Build()) << p.Shown();
  p.ExpectHalted({"Date Total Disability From is required for CH1, creation halted."});
}

TEST_F(SubscriberLoopsTest, SelfRelationshipOfAnotherInsuredStopsTheRun) {
  AddInsured();
  // Relationship 18 means "Self", which conflicts with an insured INS1 who is not the patient.
  // This stops the run.
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("18")}});
  EXPECT_FALSE(p.Build());
  ExpectStopped(
      "Invalid relationship to insured, please check chart number CH1 in Case number 1.  The "
      "relationship to insured cannot be \"Self\" or the chart number INS1 listed as policy "
      "holder is invalid for this Case.");
}

TEST_F(SubscriberLoopsTest, MedicareClaimOfAnotherInsuredStopsTheRun) {
  // A Medicare carrier with an insured other than the patient stops the run, whatever the
  // relationship code.
  p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"Type", S("Medicare")}});
  AddInsured();
  AddClaim({{"Insured #1", S("INS1")}, {"Insured Relationship Code #1", S("01")}});
  EXPECT_FALSE(p.Build());
  ExpectStopped(
      "Invalid chart number for insured, please check chart number CH1 in Case number 1.  The "
      "insured must be the patient for all Medicare claims.");
}

}  // namespace
}  // namespace emc::x12
