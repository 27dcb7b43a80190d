// Loop 2300 (and 2305) of the claim file: CLM, the claim dates, PWK, CN1,
// the references, the tagged notes, the ambulance, chiropractic and
// condition segments, HI, the home health segments, the claim amounts, and
// the missing dates that halt a run.

#include "x12_837/claim_information_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/claim_loop_practice.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "x12_837/claim_file_conversion.h"

namespace emc::x12 {
namespace {

using testing::ClaimLoopPractice;
using testing::Fields;
using Segments = std::vector<std::string>;

// Wraps a literal as std::string so that text values and key parts go into Fields and the key
// lists as strings, the same way kAtTheOffice spells std::string("11") out.
std::string S(const char* text) { return text; }

// The empty list that the tests compare against when no segment of a kind may be written.
const Segments kNoSegments;

// Lines at place of service 11, the office.
const Fields kAtTheOffice = {{"Place of Service", std::string("11")}};

// CLM of the fixture's claim up to CLM09, without the elements behind it.
const std::string kClaim = "CLM*CH1*100***11::1*N*C*N*N";

// Each test gets a fresh fixture, so the practice in p starts over and no claim, carrier or record
// leaks from one test into the next.
class ClaimInformationTest : public ::testing::Test {
 protected:
  // One claim of CH1/1 with one line at place of service 11; the case takes
  // `case_fields`, the claim `claim_fields`.
  void AddClaim(const Fields& case_fields = {}, const Fields& claim_fields = {}) {
    // The case is keyed by chart CH1 and case number 1. With no case fields the update is skipped
    // and the case keeps what the practice set up.
    if (!case_fields.empty())
      p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, case_fields);
    // The claim id from AddBillableClaim takes one line at place of service 11. The first line's
    // place of service is what CLM05 carries, as in "11::1" of kClaim.
    p.AddLines(p.AddBillableClaim(claim_fields), 1, kAtTheOffice);
  }

  // The claim segments that begin with one of `prefixes`, in file order.
  Segments Starting(std::initializer_list<std::string_view> prefixes) {
    // Gathers matches in the order ClaimSegments gives them, so a test checks both which segments
    // appear and their sequence.
    Segments found;
    for (const std::string& segment : p.ClaimSegments()) {
      for (std::string_view prefix : prefixes) {
        // The break stops after the first matching prefix, so a segment that fits two prefixes,
        // such as "CRC*" and "CRC*07", is still listed only once.
        if (segment.starts_with(prefix)) {
          found.push_back(segment);
          break;
        }
      }
    }
    return found;
  }

  // The practice under test. It holds the tables the Update and Add calls write to, builds the
  // file in Build, and keeps the ui whose messages the tests inspect.
  ClaimLoopPractice p;
};

// Even with no dates, notes or flags set, the claim gets CLM, two CRC segments and an HI.
// HI*BK:25000 comes from the case's diagnosis 250.00, written without its dot.
TEST_F(ClaimInformationTest, ClaimWithoutDatesNotesOrFlags) {
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.ClaimSegments(), (Segments{kClaim, "CRC*75*Y*IH", "CRC*ZZ*N*NU", "HI*BK:25000"}));
  EXPECT_TRUE(p.ui.messages().empty());
  // The label written before the loop names the loop and the chart and ends in a form feed.
  EXPECT_EQ(p.LabelOf(kClaim), "LOOP2300   CH1 \f");
}

// CLM by the case's assignment, signatures, causes and programmes.
struct ClaimCase {
  // Passed to ByCaseName, which names each instantiated case.
  const char* name;
  // Written onto case CH1/1 through AddClaim. The two groups below go to patient CH1 and provider
  // DR1, and claim_fields to the billable claim.
  Fields case_fields;
  Fields patient_fields;
  Fields provider_fields;
  Fields claim_fields;
  // The whole expected CLM. Comparing it whole shows both the values and how many trailing
  // elements are written.
  std::string clm;
};

class ClaimSegmentTest : public ClaimInformationTest,
                         public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimSegmentTest, CarriesTheClaimsCodes) {
  const ClaimCase& c = GetParam();
  // Patient and provider are updated before AddClaim, so their signature flags are in place when
  // the claim is added.
  if (!c.patient_fields.empty()) p.Update("qzpat", "PRIMARY", {S("CH1")}, c.patient_fields);
  if (!c.provider_fields.empty()) p.Update("qzphy", "PRIMARY", {S("DR1")}, c.provider_fields);
  AddClaim(c.case_fields, c.claim_fields);
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.ClaimSegment("CLM*"), c.clm);
  EXPECT_TRUE(p.ui.messages().empty());
}

// An injury date for the accident cases. Without it, a case related to an accident halts the run,
// as AccidentWithoutDateHaltsTheRun shows.
const Fields kInjured = {{"Date of Injury/Illness", S("02/01/2024")}};

// Takes the base list by value and appends to the copy, so shared lists such as kInjured and
// kTransport stay as they are for the next case.
Fields With(Fields fields, const Fields& more) {
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}

// Traced from kClaim: assignment alone sets CLM07 to A, CLM08 to Y and adds CLM10 M. Adding the
// patient signature turns CLM09 to Y and CLM10 to B. The patient signature alone gives CLM09 Y and
// CLM10 S. A provider signature sets only CLM06 to Y. An auto accident drops the employment flag
// and puts the state in CLM11 as AA:::IN. EPSDT fills CLM12, and the timely filing code lands in
// CLM20, eleven separators after CLM09.
INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimSegmentTest,
    ::testing::Values(
        ClaimCase{"Plain", {}, {}, {}, {}, kClaim},
        ClaimCase{"AcceptsAssignment",
                  {{"Accept Assignment #1", true}},
                  {},
                  {},
                  {},
                  "CLM*CH1*100***11::1*N*A*Y*N*M"},
        ClaimCase{"PatientSignedAndAccepts",
                  {{"Accept Assignment #1", true}},
                  {{"Signature on File", true}},
                  {},
                  {},
                  "CLM*CH1*100***11::1*N*A*Y*Y*B"},
        ClaimCase{"PatientSigned",
                  {},
                  {{"Signature on File", true}},
                  {},
                  {},
                  "CLM*CH1*100***11::1*N*C*N*Y*S"},
        ClaimCase{"ProviderSigned",
                  {},
                  {},
                  {{"Signature on File", true}},
                  {},
                  "CLM*CH1*100***11::1*Y*C*N*N*P"},
        ClaimCase{"AssignmentIndicator",
                  {{"Assignment_Indicator", S("B")}},
                  {},
                  {},
                  {},
                  "CLM*CH1*100***11::1*N*B*N*N"},
        ClaimCase{
            "Frequency", {}, {}, {}, {{"Frequency_Type", S("7")}}, "CLM*CH1*100***11::7*N*C*N*N"},
        ClaimCase{"AutoAccidentHidesEmployment",
                  With(kInjured, {{"Related to Accident", S("Auto")},
                                  {"Related to Employment", true},
                                  {"Accident State", S("IN")}}),
                  {},
                  {},
                  {},
                  kClaim + "**AA:::IN"},
        ClaimCase{"AutoAccidentWithoutState",
                  With(kInjured, {{"Related to Accident", S("Auto")}}),
                  {},
                  {},
                  {},
                  kClaim + "**AA"},
        ClaimCase{"OtherAccident",
                  With(kInjured, {{"Related to Accident", S("Yes")}}),
                  {},
                  {},
                  {},
                  kClaim + "**OA"},
        ClaimCase{"Employment",
                  {{"Related to Employment", true}, {"Related to Accident", S("No")}},
                  {},
                  {},
                  {},
                  kClaim + "**EM"},
        ClaimCase{"Epsdt", {{"EPSDT", true}}, {}, {}, {}, kClaim + "***01"},
        ClaimCase{"TimelyFiling",
                  {{"Timely_Filing_Indicator", S("7")}},
                  {},
                  {},
                  {},
                  kClaim + "***********7"}),
    testing::ByCaseName());

// In the secondary run, CLM07 follows "Accept Assignment #2" (false, so C) even though #1 is true.
TEST_F(ClaimInformationTest, PlaceOfServiceOfTheFirstLineAndSecondaryAssignment) {
  p.AddCarrier("CAR0");
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}},
           {{"Accept Assignment #1", true}, {"Accept Assignment #2", false}});
  // CAR0 is carrier 1 and CAR1 carrier 2. Claim status 2 and billing method E make it a claim for
  // the secondary run.
  const std::int64_t claim = p.AddBillableClaim({{"EMC Receiver 2", S("RIR1")},
                                                 {"Insurance Carrier 2", S("CAR1")},
                                                 {"Insurance Carrier 1", S("CAR0")},
                                                 {"Secondary Billing Method", S("E")},
                                                 {"Claim Status 2", S("1")}});
  // Each charge line is marked as paid by carrier 1 with carrier 2 responsible, so both lines
  // count in the secondary claim.
  const Fields paid = {{"Insurance 1 Paid", true},
                       {"Insurance 2 Responsible", true},
                       {"Insurance 1 Amount Paid", -60.0}};
  // The line at 22 is added first, so CLM05 becomes 22::1 although the second line is at 11.
  p.AddLine(claim, With(paid, {{"Place of Service", S("22")}}));
  p.AddLine(claim, With(paid, {{"Place of Service", S("11")}}));
  // The primary payment, which dates the lines' adjudication.
  p.AddLine(claim, {{"Transaction Type", S("I")}, {"Amount", -120.0}, {"Date From", base::Date{2024, 3, 20}}});
  ASSERT_TRUE(p.Build(testing::SecondaryRun())) << p.Shown();
  // CLM02 is 200, the sum of the two charge lines. The payment line with -120 is not added to the
  // billed total.
  EXPECT_EQ(p.ClaimSegment("CLM*"), "CLM*CH1*200***22::1*N*C*N*N");
}

// The dates go in a different order from the one they are set in. Date First Consulted is dropped
// for a practice that is not chiropractic, and Date Part Disability To never appears. Text dates
// in M/D/YYYY and MM/DD/YY both parse: "12/01/23" becomes 20231201.
TEST_F(ClaimInformationTest, ClaimDatesInTheirOrder) {
  AddClaim({{"Date Last Seen PCP", base::Date{2024, 1, 10}},
            {"Date First Consulted", base::Date{2023, 12, 2}},
            {"Date of Injury/Illness", S("1/5/2024")},
            {"Date of Manifestation", base::Date{2024, 1, 6}},
            {"Date Similar Symptoms", S("12/01/23")},
            {"Last Xray Date", base::Date{2024, 1, 7}},
            {"Prescription Date", base::Date{2024, 1, 8}},
            {"Date Part Disability From", S("01/09/2024")},
            {"Date Tot Disability To", S("01/20/2024")},
            {"Date Part Disability To", S("01/21/2024")},
            {"Last worked Date", base::Date{2024, 1, 4}},
            {"Date Unable to Work To", S("02/01/2024")},
            {"Hospital Date From", S("01/11/2024")},
            {"Hospital Date To", S("01/12/2024")},
            {"Date assumed care", base::Date{2024, 1, 13}},
            {"Date relinquished care", base::Date{2024, 1, 14}}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"DTP*"}),
            (Segments{"DTP*304*D8*20240110", "DTP*431*D8*20240105", "DTP*453*D8*20240106",
                      "DTP*438*D8*20231201", "DTP*455*D8*20240107", "DTP*471*D8*20240108",
                      "DTP*360*D8*20240109", "DTP*361*D8*20240120", "DTP*297*D8*20240104",
                      "DTP*296*D8*20240201", "DTP*435*D8*20240111", "DTP*096*D8*20240112",
                      "DTP*090*D8*20240113", "DTP*091*D8*20240114"}));
  // DTP*304 must follow CLM directly at index 1, not merely appear among the dates.
  EXPECT_EQ(p.ClaimSegments().at(1), "DTP*304*D8*20240110");  // right behind CLM
}

// Text that is not a date is left out without a message. That covers a word, an impossible month
// 13 and day 45, and a bare year. The injury date halts the run only for accident cases.
TEST_F(ClaimInformationTest, UnusableTextDatesAreLeftOut) {
  AddClaim({{"Date of Injury/Illness", S("GRADUAL")},
            {"Date Similar Symptoms", S("n/a")},
            {"Hospital Date From", S("13/45/2024")},
            {"Date Unable to Work To", S("2024")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"DTP*"}), kNoSegments);
}

// The first consultation: chiropractic claims of Medicare, of "BS010", or of
// a case with a manifestation date; the date last seen falls back to it.
struct InitialTreatmentCase {
  // The case name used by ByCaseName.
  const char* name;
  const char* practice_type;
  const char* carrier_type;
  const char* payer;
  // When true, the case also gets a manifestation date of 2024-01-06.
  bool manifestation;
  // The DTP segments expected in order.
  Segments dates;
};

class InitialTreatmentTest : public ClaimInformationTest,
                             public ::testing::WithParamInterface<InitialTreatmentCase> {};

// The first practice row is edited in the order First, Edit, set field, Post, so the new practice
// type is saved before Build reads it.
TEST_P(InitialTreatmentTest, GoesToChiropracticClaims) {
  const InitialTreatmentCase& c = GetParam();
  p.dm().tblPractice.First();
  p.dm().tblPractice.Edit();
  p.dm().tblPractice.FieldByName("Practice Type").SetString(c.practice_type);
  p.dm().tblPractice.Post();
  // Carrier CAR1 gets the type and payer number that decide whether a chiropractic claim sends the
  // initial treatment date.
  p.Update("qzins", "PRIMARY", {S("CAR1")},
           {{"Type", S(c.carrier_type)}, {"EMC Payor Number", S(c.payer)}});
  // No last seen date is set, so DTP*304 shows the fallback to Date First Consulted in every case.
  Fields kase = {{"Date First Consulted", base::Date{2023, 12, 2}}};
  if (c.manifestation) kase.emplace_back("Date of Manifestation", base::Date{2024, 1, 6});
  AddClaim(kase);
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"DTP*"}), c.dates);
}

// DTP*454 appears only for chiropractic with Medicare, with payer BS010, or with a manifestation
// date. Chiropractic with another commercial payer, and a medical practice even with Medicare, get
// DTP*304 alone.
INSTANTIATE_TEST_SUITE_P(
    Practices, InitialTreatmentTest,
    ::testing::Values(
        InitialTreatmentCase{"ChiropracticMedicare",
                             "Chiropractic",
                             "Medicare",
                             "PAY01",
                             false,
                             {"DTP*454*D8*20231202", "DTP*304*D8*20231202"}},
        InitialTreatmentCase{"ChiropracticBS010",
                             "Chiropractic",
                             "Commercial",
                             "BS010",
                             false,
                             {"DTP*454*D8*20231202", "DTP*304*D8*20231202"}},
        InitialTreatmentCase{"ChiropracticManifestation",
                             "Chiropractic",
                             "Commercial",
                             "PAY01",
                             true,
                             {"DTP*454*D8*20231202", "DTP*304*D8*20231202", "DTP*453*D8*20240106"}},
        InitialTreatmentCase{"ChiropracticOther",
                             "Chiropractic",
                             "Commercial",
                             "PAY01",
                             false,
                             {"DTP*304*D8*20231202"}},
        InitialTreatmentCase{
            "MedicalMedicare", "Medical", "Medicare", "PAY01", false, {"DTP*304*D8*20231202"}}),
    testing::ByCaseName());

// The onset, accident and menstrual dates by what the case says.
struct AccidentCase {
  const char* name;
  const char* related_to_accident;
  const char* illness_indicator;
  Segments dates;
};

class AccidentDateTest : public ClaimInformationTest,
                         public ::testing::WithParamInterface<AccidentCase> {};

// Both params are text fields, so an empty string stands for "not set" in the NoAccident and
// Illness cases.
TEST_P(AccidentDateTest, FollowsTheAccident) {
  AddClaim({{"Related to Accident", S(GetParam().related_to_accident)},
            {"Illness Indicator", S(GetParam().illness_indicator)},
            {"Date of Injury/Illness", S("02/01/2024")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"DTP*"}), GetParam().dates);
}

// The same injury date goes to DTP*431 unless the case is related to an accident. "Yes" and "Auto"
// both send it as DTP*439 instead, while "No" is treated like no accident. LMP adds DTP*484 with
// the same date beside DTP*431.
INSTANTIATE_TEST_SUITE_P(
    Accidents, AccidentDateTest,
    ::testing::Values(AccidentCase{"NoAccident", "", "", {"DTP*431*D8*20240201"}},
                      AccidentCase{"AccidentNo", "No", "", {"DTP*431*D8*20240201"}},
                      AccidentCase{"AccidentYes", "Yes", "", {"DTP*439*D8*20240201"}},
                      AccidentCase{"AutoAccident", "Auto", "", {"DTP*439*D8*20240201"}},
                      AccidentCase{
                          "Illness", "", "LMP", {"DTP*431*D8*20240201", "DTP*484*D8*20240201"}}),
    testing::ByCaseName());

// The second case's date "gradual" does not parse, so it counts as missing just like the first
// case's absent date.
TEST_F(ClaimInformationTest, AccidentWithoutDateHaltsTheRun) {
  AddClaim({{"Related to Accident", S("Auto")}});
  const std::int64_t second =
      p.AddCaseClaim({{"Related to Accident", S("Yes")}, {"Date of Injury/Illness", S("gradual")}});
  // Build still returns true. The halt is reported through ExpectHalted, one message for each
  // case, and the second message uses the case number that AddCaseClaim returned.
  EXPECT_TRUE(p.Build()) << p.Shown();
  p.ExpectHalted({"Date of Accident is required for CH1 Case 1, creation halted.",
                "Date of Accident is required for CH1 Case " + std::to_string(second) +
                    ", creation halted."});
}

// For a menstrual period case the message names "Date of Injury/Illness", the field that feeds
// DTP*484.
TEST_F(ClaimInformationTest, MenstrualPeriodWithoutDateHaltsTheRun) {
  AddClaim({{"Illness Indicator", S("LMP")}});
  EXPECT_TRUE(p.Build()) << p.Shown();
  p.ExpectHalted({"Date of Injury/Illness is required for CH1 Case 1, creation halted."});
}

// PWK: an attachment sent apart names its control number.
struct AttachmentCase {
  // Case name for ByCaseName.
  const char* name;
  const char* report_type;
  const char* transmission;
  const char* control_number;
  // The PWK segments expected, empty when none may be written.
  Segments pwk;
};

class AttachmentTest : public ClaimInformationTest,
                       public ::testing::WithParamInterface<AttachmentCase> {};

TEST_P(AttachmentTest, NamesItsControlNumber) {
  AddClaim({{"Report type code", S(GetParam().report_type)},
            {"Report transmission code", S(GetParam().transmission)},
            {"Attachment Control Number", S(GetParam().control_number)}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"PWK*"}), GetParam().pwk);
}

// The control number follows in PWK05 and PWK06 with BM and EL but is dropped with AA even when
// set. The separators *, : and ~ in the number become spaces. With no report type, no PWK is
// written at all.
INSTANTIATE_TEST_SUITE_P(
    Attachments, AttachmentTest,
    ::testing::Values(
        AttachmentCase{"ByMail", "OZ", "BM", "ACN-1", {"PWK*OZ*BM***AC*ACN-1"}},
        AttachmentCase{"AvailableOnRequest", "OZ", "AA", "ACN-1", {"PWK*OZ*AA"}},
        AttachmentCase{"WithoutControlNumber", "OZ", "FX", "", {"PWK*OZ*FX"}},
        AttachmentCase{"SeparatorsInTheNumber", "OZ", "EL", "A*1:2~3", {"PWK*OZ*EL***AC*A 1 2 3"}},
        AttachmentCase{"NoReportType", "", "BM", "ACN-1", {}}),
    testing::ByCaseName());

// CN1, K3 and NTE from the tagged notes of the case.
struct NotesCase {
  // Case name for ByCaseName.
  const char* name;
  // Text of the case's "EMC Notes" field.
  const char* memo;
  Segments segments;
};

class CaseNotesTest : public ClaimInformationTest,
                      public ::testing::WithParamInterface<NotesCase> {};

// One prefix list covers all three segments, so their relative order in the claim is checked too.
TEST_P(CaseNotesTest, EachTagSendsItsOwnText) {
  AddClaim({{"EMC Notes", S(GetParam().memo)}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CN1*", "K3*", "NTE*"}), GetParam().segments);
}

// A tag's text runs to the line break or the next "@", is upper-cased, and NTE gets the ADD
// qualifier. Text outside tags stays out, and an empty tag sends nothing. Reserved characters are
// dropped, and text is cut at 80 characters: the 74 plus 6 digits shown, with EXTRA lost. CN1 is
// read only at the start of the memo. There it loses trailing separators and reserved characters,
// keeps at most six elements after the tag, cuts its first element to two characters (099 to 09),
// and is skipped when it holds nothing.
INSTANTIATE_TEST_SUITE_P(
    Memos, CaseNotesTest,
    ::testing::Values(
        NotesCase{"NoNotes", "", {}},
        NotesCase{"OneTagALine",
                  "CN1:09*125.5\r\n@K3 ADDITIONAL DATA\r\n@NTE Seen at home",
                  {"CN1*09*125.5", "K3*ADDITIONAL DATA", "NTE*ADD*SEEN AT HOME"}},
        NotesCase{"AdjacentTags", "@K3 FIRST@NTE SECOND", {"K3*FIRST", "NTE*ADD*SECOND"}},
        NotesCase{"TagInsideALine", "Call before visit, then @K3 DATA HERE", {"K3*DATA HERE"}},
        NotesCase{"RestOfTheMemoStaysOut",
                  "@K3 ONE\r\nFREE TEXT OF THE OFFICE\r\n@NTE TWO",
                  {"K3*ONE", "NTE*ADD*TWO"}},
        NotesCase{"TagsWithoutText", "@K3\r\nNOTES @NTE", {}},
        NotesCase{"ReservedCharactersAreDropped",
                  "@NTE Pay $50 #1 [ok] a*b:c~d_e",
                  {"NTE*ADD*PAY 50 1 OK ABCDE"}},
        NotesCase{"LongTextIsCut",
                  "@K3 12345678901234567890123456789012345678901234567890123456789012345678901234"
                  "567890EXTRA",
                  {"K3*12345678901234567890123456789012345678901234567890123456789012345678901234"
                   "567890"}},
        NotesCase{"ContractElsewhere", "NOTE\r\nCN1:09*100", {}},
        NotesCase{"ContractWithTrailingSeparators", "CN1:09*100**", {"CN1*09*100"}},
        NotesCase{"ContractBeforeATag", "CN1:02*100@K3 DATA", {"CN1*02*100", "K3*DATA"}},
        NotesCase{"ContractReservedCharacters", "CN1:09*1~00:5*", {"CN1*09*1005"}},
        NotesCase{"ContractOfSevenElements", "CN1:09*1*2*3*4*5*6", {"CN1*09*1*2*3*4*5"}},
        NotesCase{"ContractElementCut", "CN1:099*1", {"CN1*09*1"}},
        NotesCase{"ContractTagOnly", "CN1:*", {}}),
    testing::ByCaseName());

// The provider's mammography number and the case references come out in a fixed order. Hyphens,
// slashes and a trailing star are removed, and the colon in the IDE number becomes a space.
// Demonstration code 45 is sent as REF*P4.
TEST_F(ClaimInformationTest, ClaimReferences) {
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Mammography_Cert_Num", S("MC-12")}});
  AddClaim({{"Service Authorization Exception Code", S("3")},
            {"Medicaid_Referral_Access_Number", S("R-1")},
            {"Prior Authorization No", S("PA 5*")},
            {"Medicaid Original Ref No", S("F/8")},
            {"CLIA_Number", S("05D1234567")},
            {"IDE Number", S("IDE:1")},
            {"Demonstration_Code", std::int64_t{45}}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  // No CLIA number for a commercial carrier.
  EXPECT_EQ(Starting({"REF*"}), (Segments{"REF*4N*3", "REF*EW*MC12", "REF*9F*R1", "REF*G1*PA 5",
                                          "REF*F8*F8", "REF*LX*IDE 1", "REF*P4*45"}));
}

// The CLIA number goes to Medicare, Medicaid and a few payers.
struct CliaCase {
  const char* name;
  const char* carrier_type;
  const char* payer;
  const char* case_number;
  Segments references;
};

class CliaNumberTest : public ClaimInformationTest,
                       public ::testing::WithParamInterface<CliaCase> {};

TEST_P(CliaNumberTest, GoesToItsPayers) {
  // The provider's "CLIA Number" and the case's "CLIA_Number" are separate fields. The cases show
  // which one reaches REF*X4.
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"CLIA Number", S("11D0000001")}});
  p.Update("qzins", "PRIMARY", {S("CAR1")},
           {{"Type", S(GetParam().carrier_type)}, {"EMC Payor Number", S(GetParam().payer)}});
  // With demonstration code 44, no case expects a REF*P4, unlike the 45 in ClaimReferences.
  AddClaim({{"CLIA_Number", S(GetParam().case_number)}, {"Demonstration_Code", std::int64_t{44}}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"REF*"}), GetParam().references);
}

// Medicare takes the case's CLIA number. Medicaid and payer MC048, with the case number empty,
// take the provider's. A commercial payer outside these gets no REF*X4 even when the case has a
// number.
INSTANTIATE_TEST_SUITE_P(
    Payers, CliaNumberTest,
    ::testing::Values(
        CliaCase{"Medicare", "Medicare", "PAY01", "05D1234567", {"REF*X4*05D1234567"}},
        CliaCase{"MedicaidFromTheProvider", "Medicaid", "PAY01", "", {"REF*X4*11D0000001"}},
        CliaCase{"ListedPayer", "Commercial", "MC048", "", {"REF*X4*11D0000001"}},
        CliaCase{"OtherPayer", "Commercial", "PAY01", "05D1234567", {}}),
    testing::ByCaseName());

// The claim's Facility code points at the qzadd row, whose mammography number goes out as REF*EW
// with its hyphen dropped.
TEST_F(ClaimInformationTest, MammographyCertificationOfTheFacility) {
  p.Add("qzadd", {{"Code", S("FAC1")},
                  {"Name", S("Imaging Center")},
                  {"Mammography_Certification", S("FC-9")}});
  AddClaim({}, {{"Facility", S("FAC1")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"REF*EW"}), Segments{"REF*EW*FC9"});
}

// CR1 and the ambulance CRC from the "@CR1" note.
struct AmbulanceNoteCase {
  // Case name for ByCaseName.
  const char* name;
  const char* memo;
  // Expected CR1, ambulance CRC and NTE segments in claim order.
  Segments segments;
};

class AmbulanceNoteTest : public ClaimInformationTest,
                          public ::testing::WithParamInterface<AmbulanceNoteCase> {};

TEST_P(AmbulanceNoteTest, ReadsTheNotesLayout) {
  AddClaim({{"EMC Notes", S(GetParam().memo)}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CR1*", "CRC*07", "NTE*"}), GetParam().segments);
}

// The note reads weight, transport type, reason, miles, then descriptions split by "*" and ended
// by "~", then the certification flag and codes ended by "^". Origin and destination after "^" are
// never sent. Descriptions need their "*" and certification needs its "^", or they are dropped.
// Blanks where the weight stands leave out CR102 and LB, yet X and A still fill CR103 and CR104.
// CR105 DH is written even for a bare tag. The note stops at "@", so the NTE after it is read too.
INSTANTIATE_TEST_SUITE_P(
    Notes, AmbulanceNoteTest,
    ::testing::Values(
        AmbulanceNoteCase{"FullLayout",
                          "@CR1 150 A B 0010 ROUND TRIP*STRETCHER~Y*01*04^ORIGIN*DESTINATION",
                          {"CR1*LB*150*A*B*DH*0010***ROUND TRIP*STRETCHER", "CRC*07*Y*01*04"}},
        AmbulanceNoteCase{"StarsAsFreeSeparators",
                          "@CR1*150*A*B*0010*TRIP*STRETCH~N*05^",
                          {"CR1*LB*150*A*B*DH*0010***TRIP*STRETCH", "CRC*07*N*05"}},
        AmbulanceNoteCase{"NoDescriptions", "@CR1 150 A B 0010 *~", {"CR1*LB*150*A*B*DH*0010"}},
        AmbulanceNoteCase{
            "TripOnly", "@CR1 150 A B 0010 TRIP*~", {"CR1*LB*150*A*B*DH*0010***TRIP"}},
        AmbulanceNoteCase{"TripWithoutStar", "@CR1 150 A B 0010 TRIP", {"CR1*LB*150*A*B*DH*0010"}},
        AmbulanceNoteCase{"StarOnlyInTheCertification",
                          "@CR1 150 A B 0010 TRIP~Y*01^",
                          {"CR1*LB*150*A*B*DH*0010", "CRC*07*Y*01"}},
        AmbulanceNoteCase{"TildeWithoutStar",
                          "@CR1 150 A B 0010 STRETCH~Y*06^",
                          {"CR1*LB*150*A*B*DH*0010", "CRC*07*Y*06"}},
        AmbulanceNoteCase{"CertificationWithoutCaret",
                          "@CR1 150 A B 0010 T*S~Y*01",
                          {"CR1*LB*150*A*B*DH*0010***T*S"}},
        AmbulanceNoteCase{"NoWeight", "@CR1     X A 0012", {"CR1***X*A*DH*0012"}},
        AmbulanceNoteCase{"ShortNote", "@CR1 15", {"CR1*LB*15***DH"}},
        AmbulanceNoteCase{"TagOnly", "@CR1", {"CR1*****DH"}},
        AmbulanceNoteCase{"BeforeANeighbour",
                          "@CR1 150 A B 0010 TRIP*STR~Y*01^O*D@NTE NOTE\r\nMORE TEXT",
                          {"NTE*ADD*NOTE", "CR1*LB*150*A*B*DH*0010***TRIP*STR", "CRC*07*Y*01"}},
        AmbulanceNoteCase{"ReservedCharactersInTheDescriptions",
                          "@CR1 150 A B 0010 TO [X] & BACK*FLAT_OUT~Y*0:1^",
                          {"CR1*LB*150*A*B*DH*0010***TO X & BACK*FLATOUT", "CRC*07*Y*01"}},
        AmbulanceNoteCase{"NoNote", "@NTE NOTE", {"NTE*ADD*NOTE"}}),
    testing::ByCaseName());

// The ambulance record of the practice's own custom case data.
class AmbulanceRecordTest : public ClaimInformationTest {
 protected:
  // The custom data table has to exist before AddAmbulanceRecord can store a record for the case.
  AmbulanceRecordTest() { p.AddCustomDataTable(); }

  // Shared transport values with no condition flag set. The comma in the purpose is dropped and
  // both purposes are upper-cased in CR109 and CR110.
  const Fields kTransport = {{"PatientWeight", std::int64_t{180}},
                             {"TransType", S("X")},
                             {"TransToFor", S("A")},
                             {"MilesTraveled", std::int64_t{12}},
                             {"OriginInfo", S("HOME")},
                             {"DestinInfo", S("HOSPITAL")},
                             {"PurposeOfTrip", S("Dialysis, twice")},
                             {"PurposeOfStretcher", S("Unable to sit")}};
};

// The record's CR1 and CRC replace the note's values. Shock alone is set, so the certification
// sends Y with 05, and the origin and destination are not sent.
TEST_F(AmbulanceRecordTest, TransportWithoutItsAddresses) {
  p.AddAmbulanceRecord(With(kTransport, {{"Shock", true}}));
  AddClaim({{"EMC Notes", S("@CR1 999 T D 0001 NOTE*NOTE~N*09^")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  // The record wins over the note.
  EXPECT_EQ(Starting({"CR1*", "CRC*07"}),
            (Segments{"CR1*LB*180*X*A*DH*12***DIALYSIS TWICE*UNABLE TO SIT", "CRC*07*Y*05"}));
}

TEST_F(AmbulanceRecordTest, RecordWithoutTransportationLeavesItToTheNote) {
  // With Transportation false the record is passed over and the note's values fill CR1 and CRC*07.
  p.AddAmbulanceRecord(With(kTransport, {{"Transportation", false}}));
  AddClaim({{"EMC Notes", S("@CR1 999 T D 0001 NOTE*NOTE~N*09^")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CR1*", "CRC*07"}),
            (Segments{"CR1*LB*999*T*D*DH*0001***NOTE*NOTE", "CRC*07*N*09"}));
}

TEST_F(AmbulanceRecordTest, RecordOfAnotherCaseDoesNotCount) {
  // The record belongs to case 7, not case 1, so it is ignored. With no note either, no CR1 or
  // CRC*07 is written.
  p.AddAmbulanceRecord(With(kTransport, {{"Case Number", std::int64_t{7}}}));
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CR1*", "CRC*07"}), kNoSegments);
}

// The certification sends the shorter list of conditions.
struct CertificationCase {
  // Case name for ByCaseName.
  const char* name;
  // Condition flags set to true on top of kTransport.
  std::vector<const char*> set_flags;
  Segments segments;
};

class CertificationTest : public AmbulanceRecordTest,
                          public ::testing::WithParamInterface<CertificationCase> {};

// Flags are appended to a copy of kTransport, so each case starts with every condition flag unset.
TEST_P(CertificationTest, SendsTheShorterList) {
  Fields flags = kTransport;
  for (const char* flag : GetParam().set_flags) flags.emplace_back(flag, true);
  p.AddAmbulanceRecord(flags);
  AddClaim();
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CRC*07"}), GetParam().segments);
}

// Ten flags map to the codes 01 to 09 and 60. Fewer set than unset sends Y with the set codes, as
// in 1 of 10 or 4 of 10. More set than unset, as in 6 of 10, sends N with the four unset codes. A
// 5 to 5 tie sends N with the unset five. All ten unset or all set need two CRC segments of five
// codes each.
INSTANTIATE_TEST_SUITE_P(
    Flags, CertificationTest,
    ::testing::Values(CertificationCase{"OneSet", {"Services"}, {"CRC*07*Y*60"}},
                      CertificationCase{"FourSet",
                                        {"HospAdmit", "Stretcher", "Emergency", "MedNecessary"},
                                        {"CRC*07*Y*01*04*06*09"}},
                      CertificationCase{"FiveSetTieSendsNo",
                                        {"HospAdmit", "BedConfinedBefore", "BedConfinedAfter",
                                         "Stretcher", "Shock"},
                                        {"CRC*07*N*06*07*08*09*60"}},
                      CertificationCase{"SixSet",
                                        {"HospAdmit", "BedConfinedBefore", "BedConfinedAfter",
                                         "Stretcher", "Shock", "Emergency"},
                                        {"CRC*07*N*07*08*09*60"}},
                      CertificationCase{
                          "NoneSet", {}, {"CRC*07*N*01*02*03*04*05", "CRC*07*N*06*07*08*09*60"}},
                      CertificationCase{"AllSet",
                                        {"HospAdmit", "BedConfinedBefore", "BedConfinedAfter",
                                         "Stretcher", "Shock", "Emergency", "Restraints",
                                         "Hemorragh", "MedNecessary", "Services"},
                                        {"CRC*07*Y*01*02*03*04*05", "CRC*07*Y*06*07*08*09*60"}}),
    testing::ByCaseName());

// Two claims in a chiropractic practice give one CR2 each. The first, with nothing set, sends F
// and N. The second sends the nature "a" upper-cased as A, and Y because it has a last X-ray date.
TEST_F(ClaimInformationTest, ChiropracticClaimsTellTheCondition) {
  p.dm().tblPractice.First();
  p.dm().tblPractice.Edit();
  p.dm().tblPractice.FieldByName("Practice Type").SetString("Chiropractic");
  p.dm().tblPractice.Post();
  AddClaim();
  p.AddCaseClaim({{"Nature of Condition", S("a")}, {"Last Xray Date", base::Date{2024, 1, 7}}},
                 kAtTheOffice);
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CR2*"}), (Segments{"CR2********F****N", "CR2********A****Y"}));
}

// The condition indicator splits on spaces and commas into three codes. EPSDT sends CRC*ZZ*Y with
// only the codes that are set, skipping the empty code 2. Homebound false removes the CRC*75 that
// a plain claim carries.
TEST_F(ClaimInformationTest, ConditionSegments) {
  AddClaim({{"Code_Category", S("E1")},
            {"Condition_Indicator", S("L1 L2,L3")},
            {"Certification_Code_Applies", true},
            {"Homebound indicator", false},
            {"EPSDT", true},
            {"EPSDT_Code_1", S("AV")},
            {"EPSDT_Code_3", S("S2")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CRC*"}), (Segments{"CRC*E1*Y*L1*L2*L3", "CRC*ZZ*Y*AV*S2"}));
}

// A category without a condition, or a condition without a category, sends no CRC for them. E2
// with L and no certification sends N. Homebound true keeps CRC*75*Y*IH, while EPSDT set to false
// drops the CRC*ZZ*N*NU that the first two claims get.
TEST_F(ClaimInformationTest, ConditionIndicatorNeedsCategoryAndCondition) {
  AddClaim({{"Code_Category", S("E1")}});
  p.AddCaseClaim({{"Condition_Indicator", S("L1")}}, kAtTheOffice);
  p.AddCaseClaim({{"Code_Category", S("E2")},
                  {"Condition_Indicator", S("L")},
                  {"Homebound indicator", true},
                  {"EPSDT", false}},
                 kAtTheOffice);
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CRC*"}), (Segments{"CRC*75*Y*IH", "CRC*ZZ*N*NU",  // E1 alone: none
                                          "CRC*75*Y*IH", "CRC*ZZ*N*NU",  // L1 alone: none
                                          "CRC*E2*N*L", "CRC*75*Y*IH"}));
}

// Codes 3 and 8 close up behind the case's BK code in HI and lose their dots. Code 4 has no row in
// the diagnosis table, so it is skipped without leaving a gap.
TEST_F(ClaimInformationTest, DiagnosesWithoutGaps) {
  p.Add("qzdia", {{"Code 1", S("401.9")}, {"Code 2", S("I10")}});
  p.Add("qzdia", {{"Code 1", S("V70.0")}, {"Code 2", S("Z00.00")}});
  AddClaim({}, {{"Diagnosis Code 3", S("401.9")},
                {"Diagnosis Code 4", S("999.9")},  // not in the diagnosis table
                {"Diagnosis_Code8", S("V70.0")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"HI*"}), Segments{"HI*BK:25000*BF:4019*BF:V700"});
}

// With code set 2 the carrier takes each diagnosis's "Code 2" column, so 250.00 goes out as E119
// and 401.9 as I10.
TEST_F(ClaimInformationTest, DiagnosesOfTheCarriersCodeSet) {
  p.Update("qzdia", "PRIMARY", {S("250.00")}, {{"Code 2", S("E11.9")}});
  p.Add("qzdia", {{"Code 1", S("401.9")}, {"Code 2", S("I10")}});
  p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"Diagnosis Code Set", S("2")}});
  AddClaim({}, {{"Diagnosis Code 2", S("401.9")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"HI*"}), Segments{"HI*BK:E119*BF:I10"});
}

// The first claim fills CR7 and HSD. The second has a discipline "0" and zero counts and writes
// neither, so only one pair appears in loop 2305.
TEST_F(ClaimInformationTest, HomeHealthCarePlan) {
  AddClaim({{"Discipline_Type_Code", S("PT")},
            {"Total_Visits_Rendered", std::int64_t{3}},
            {"Total_Visits_Projected", std::int64_t{10}},
            {"Number_of_Visits", std::int64_t{2}},
            {"Frequency_Period", S("WK")},
            {"Frequency_Count", std::int64_t{1}},
            {"Duration", std::int64_t{35}},
            {"Number_of_Units", std::int64_t{8}}});
  p.AddCaseClaim({{"Discipline_Type_Code", S("0")},
                  {"Total_Visits_Rendered", std::int64_t{0}},
                  {"Number_of_Visits", std::int64_t{0}},
                  {"Pattern_Code", S("0")}},
                 kAtTheOffice);
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(p.Segments({"2305"}), (Segments{"CR7*PT*3*10", "HSD*VS*2*WK*1*35*8"}));
  EXPECT_EQ(p.LabelOf("CR7*PT*3*10"), "LOOP2305   CH1 \f");
  // Loop 2305 follows HI.
  const Segments claim = p.ClaimSegments();
  const auto cr7 = std::find(claim.begin(), claim.end(), "CR7*PT*3*10");
  // Stops the test before cr7 - 1 is read when CR7 would stand first, where nothing comes before
  // it.
  ASSERT_NE(cr7, claim.begin());
  EXPECT_EQ(*(cr7 - 1), "HI*BK:25000");
}

// AMT F5 and AMT NE from the claim's money, as the service lines left it.
struct AmountCase {
  // Case name for ByCaseName.
  const char* name;
  const char* payer;
  const char* carrier_type;
  bool participates;
  bool accepts;
  // Given as stored, negative for a payment. F5 sends it without its sign.
  double patient_paid;
  double purchased_cost;
  // Set on the claim details, while patient paid, purchased cost and purchased amount go onto the
  // file.
  double lab_charges;
  double purchased_amount;
  Segments amounts;
};

class ClaimAmountsTest : public ::testing::TestWithParam<AmountCase> {};

// Calls WriteClaimAmounts directly with a hand-built claim, with no practice or Build, so only the
// amount rules are under test.
TEST_P(ClaimAmountsTest, ComeFromTheClaimsMoney) {
  const AmountCase& c = GetParam();
  BilledClaim claim;
  claim.patient.chart = "CH1";
  claim.carrier.payer_number = c.payer;
  claim.carrier.type = c.carrier_type;
  claim.provider.medicare_participant = c.participates;
  claim.kase.accepts_assignment = c.accepts;
  claim.details.lab_charges = base::Cents::OfAmount(c.lab_charges);

  testing::ScratchFolder folder;
  // The file has to be opened before its claim totals are set and before anything is written to
  // it.
  TANSIFile file(folder.path());
  file.OpenMainFile();
  file.ClaimPatientPaid = base::Cents::OfAmount(c.patient_paid);
  file.ClaimPurchasedCost = base::Cents::OfAmount(c.purchased_cost);
  file.ClaimPurchasedAmount = base::Cents::OfAmount(c.purchased_amount);
  WriteClaimAmounts(file, claim);
  // SegmentCount is checked before Close, and must equal the number of AMT segments the case
  // expects.
  EXPECT_EQ(file.SegmentCount, static_cast<int>(c.amounts.size()));
  file.Close();

  // The working file is read back after Close and passed through MatchFileText and SendFileText
  // before it is compared, with each expected segment ended by "~".
  const std::string sent =
      SendFileText(MatchFileText(testing::ReadFile(folder.path() / kWorkingFileName)));
  std::string expected;
  for (const std::string& amount : c.amounts) expected += amount + "~";
  EXPECT_EQ(sent, expected);
}

// F5 goes out for payer MC087, or for Medicare in any letter case when the provider does not
// participate and the case does not accept assignment. Nothing is paid gives no F5. NE takes the
// purchased cost when it is non-zero, else the lab charges, else the purchased amount, keeping a
// negative sign. MC087 with both amounts writes F5 before NE.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ClaimAmountsTest,
    ::testing::Values(
        AmountCase{
            "PayerMC087", "MC087", "Commercial", true, true, -25.5, 0, 0, 0, {"AMT*F5*25.5"}},
        AmountCase{"MedicareNonParticipating",
                   "PAY01",
                   "Medicare",
                   false,
                   false,
                   -10,
                   0,
                   0,
                   0,
                   {"AMT*F5*10"}},
        AmountCase{"MedicareInAnyLetterCase",
                   "PAY01",
                   "MEDICARE",
                   false,
                   false,
                   -10,
                   0,
                   0,
                   0,
                   {"AMT*F5*10"}},
        AmountCase{"MedicareParticipating", "PAY01", "Medicare", true, false, -10, 0, 0, 0, {}},
        AmountCase{"MedicareAssigned", "PAY01", "Medicare", false, true, -10, 0, 0, 0, {}},
        AmountCase{"Commercial", "PAY01", "Commercial", false, false, -10, 0, 0, 0, {}},
        AmountCase{"NothingPaid", "MC087", "Commercial", false, false, 0, 0, 0, 0, {}},
        AmountCase{
            "PurchasedCost", "PAY01", "Commercial", true, true, 0, 40, 15.5, 120, {"AMT*NE*40"}},
        AmountCase{
            "LabCharges", "PAY01", "Commercial", true, true, 0, 0, 15.5, 120, {"AMT*NE*15.5"}},
        AmountCase{
            "PurchasedCharges", "PAY01", "Commercial", true, true, 0, 0, 0, 120, {"AMT*NE*120"}},
        AmountCase{"NegativeKeepsItsSign",
                   "PAY01",
                   "Commercial",
                   true,
                   true,
                   0,
                   -20,
                   0,
                   0,
                   {"AMT*NE*-20"}},
        AmountCase{"Both",
                   "MC087",
                   "Commercial",
                   true,
                   true,
                   -7.25,
                   0,
                   0,
                   30.1,
                   {"AMT*F5*7.25", "AMT*NE*30.1"}},
        AmountCase{"NoneAtAll", "PAY01", "Commercial", true, true, 0, 0, 0, 0, {}}),
    testing::ByCaseName());

// The amounts land between StageA and StageB: behind CN1, before the
// references.
TEST_F(ClaimInformationTest, AmountsStandBetweenTheContractAndTheReferences) {
  // Payer MC087 alone writes no F5 here because nothing is paid. The case's lab charges of 12 come
  // out as AMT*NE*12, placed after CN1 and before REF*G1.
  p.Update("qzins", "PRIMARY", {S("CAR1")}, {{"EMC Payor Number", S("MC087")}});
  p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, {{"Lab Charges", 12.0}});
  AddClaim({{"EMC Notes", S("CN1:09*100")}, {"Prior Authorization No", S("PA1")}});
  ASSERT_TRUE(p.Build()) << p.Shown();
  EXPECT_EQ(Starting({"CN1*", "AMT*", "REF*"}),
            (Segments{"CN1*09*100", "AMT*NE*12", "REF*G1*PA1"}));
}

}  // namespace
}  // namespace emc::x12
