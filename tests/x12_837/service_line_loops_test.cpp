// The service line loops (2400, 2410, 2420A, 2420B, 2430) of one line at a
// time: the exact segments for the cases each rule tells apart, the claim
// money they add up, the adjustment rows of a secondary run and the billed
// entries they remember. The lines are written the way the claim file
// builder writes them, with the data sets on the claim's records.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/billing_practice.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_conversion.h"
#include "x12_837/loop_context.h"
#include "x12_837/service_line_loops.h"
#include "x12_837/value_format.h"

namespace emc::x12 {
namespace {

using testing::BillingPractice;
using testing::Fields;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Turns a string literal into std::string so that field values in Fields lists are held as
// strings.
std::string S(const char* text) { return text; }

// A working-file line cut into its label and its segment.
struct WrittenLine {
  // The loop tag and chart number, ending with the form feed that divides them from the segment.
  std::string label;
  std::string segment;
};

// Splits the text at CRLF; a last piece without CRLF is dropped. Each line is cut at its first
// form feed. When there is none, npos + 1 wraps to 0, so the label is empty and the whole line is
// the segment.
std::vector<WrittenLine> WorkingLines(const std::string& text) {
  std::vector<WrittenLine> lines;
  std::size_t start = 0;
  // start moves past both characters of the CRLF.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    const std::size_t form_feed = line.find('\f');
    lines.push_back({line.substr(0, form_feed + 1), line.substr(form_feed + 1)});
  }
  return lines;
}

// What the builder has set when it writes the claim's lines.
struct ClaimState {
  bool secondary = false;
  std::string place_of_service = "11";
  std::string facility_state{kNotFound};
  std::string remittance_state{kNotFound};
};

class ServiceLineTest : public ::testing::Test {
 protected:
  // Adds a second carrier CAR2 with payor number PAY02 and a facility LAB01 that has identifiers
  // and buys services. It then makes the claim that bills CAR2 as its second carrier at that
  // facility.
  ServiceLineTest() {
    p.AddCarrier("CAR2", {{"EMC Payor Number", S("PAY02")}});
    p.Add("qzadd", {{"Code", S("LAB01")},
                    {"Name", S("Reference Lab")},
                    {"ID", S("F-123456")},
                    {"Identifier", S("351111111")},
                    {"National Provider Identifier", S("1111111112")},
                    {"Purchased_Services", true}});
    claim = p.AddBillableClaim({{"Insurance Carrier 2", S("CAR2")}, {"Facility", S("LAB01")}});
  }

  // A line of the claim: 99213, 100.00, one unit, 03/05/2024, office.
  std::int64_t AddLine(const Fields& extra = {}) {
    // Extra fields go after these defaults; a later field of the same name takes effect, as the
    // Units and Place of Service cases rely on.
    Fields fields = {{"Units", 1.0}, {"Place of Service", S("11")}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    return p.AddLine(claim, fields);
  }

  // Writes `entries` as the lines of one claim and returns their segments.
  std::vector<std::string> Write(const std::vector<std::int64_t>& entries) {
    // Puts each cursor the line writer reads on the claim's records: the claim, the billed and
    // other carrier, patient CH1, case 1, provider DR1, facility LAB01 and the claim's EOB record.
    db::TdmOrvaneCurrent& dm = p.dm();
    dm.tblClaim.SetIndexName("PRIMARY");
    dm.tblClaim.FindKey({claim});
    // On a secondary run CAR2 is billed and CAR1 becomes the other insurance; on a primary run it
    // is the other way round.
    const std::string carrier = state.secondary ? "CAR2" : "CAR1";
    const std::string other_carrier = state.secondary ? "CAR1" : "CAR2";
    dm.tblInsurance.FindKey({carrier});
    dm.tblOtherInsurance.FindKey({other_carrier});
    dm.tblPatient.FindKey({S("CH1")});
    dm.tblCase.FindKey({S("CH1"), std::int64_t{1}});
    dm.tblClaimsProvider.FindKey({S("DR1")});
    dm.tblFacility.FindKey({S("LAB01")});
    dm.tblEOBClaimLevel.SetIndexName("IDXCLAIMNUMBER");
    dm.tblEOBClaimLevel.FindKey({claim});

    std::filesystem::create_directories(p.emc_folder());
    // A new TANSIFile for every call, so the file's counters and claim totals hold only this
    // call's lines. The working file read back afterwards shows only this write.
    file = std::make_unique<TANSIFile>(p.emc_folder());
    file->OpenMainFile();
    file->OpenStages();
    // Claim-level values are set on the file before any line is written, as the claim file builder
    // would have set them.
    file->ClaimPlaceOfService = state.place_of_service;
    file->FacilityState = state.facility_state;
    file->RemittanceState = state.remittance_state;
    const db::ClaimRunKind run =
        state.secondary ? testing::SecondaryRun() : testing::PrimaryRun();
    LoopContext context{*file, dm, conditions, p.clock(), run};
    for (std::int64_t entry : entries) {
      // Each line needs the transaction cursor on its entry and the procedure cursor on that
      // entry's procedure code before WriteServiceLine runs.
      dm.tblTransaction.FindKey({entry});
      dm.tblProcedure.FindKey({dm.tblTransaction.FieldByName("Procedure Code").AsString()});
      WriteServiceLine(context);
    }
    // The lines are read back only after stage C has been copied and the file closed.
    file->CopyStage(Target::StageC);
    file->Close();

    // written keeps the labels too, for tests that check which loop a segment came from.
    written = WorkingLines(testing::ReadFile(p.working_file()));
    std::vector<std::string> segments;
    for (const WrittenLine& line : written) segments.push_back(line.segment);
    return segments;
  }

  // A single new line of the claim, written alone.
  std::vector<std::string> WriteLine(const Fields& extra = {}) { return Write({AddLine(extra)}); }

  // The segments of the last write that begin with `prefix`.
  std::vector<std::string> Written(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const WrittenLine& line : written) {
      if (line.segment.starts_with(prefix)) found.push_back(line.segment);
    }
    return found;
  }

  void UpdateProvider(const Fields& fields) { p.Update("qzphy", "PRIMARY", {S("DR1")}, fields); }
  void UpdateCarrier(const std::string& code, const Fields& fields) {
    p.Update("qzins", "PRIMARY", {code}, fields);
  }
  void UpdateCase(const Fields& fields) {
    p.Update("qzcas", "PRIMARY", {S("CH1"), std::int64_t{1}}, fields);
  }
  void UpdateFacility(const Fields& fields) { p.Update("qzadd", "PRIMARY", {S("LAB01")}, fields); }
  // Lines find a procedure by this Code 1 value, which they give as their "Procedure Code".
  void AddProcedure(const std::string& code, const Fields& extra = {}) {
    Fields fields = {{"Code 1", code}, {"Description", S("Procedure")}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    p.Add("qzpro", fields);
  }

  // The practice's tables live as long as the fixture, so each Update carries over to later writes
  // in the same test.
  BillingPractice p;
  std::int64_t claim = 0;
  ClaimState state;
  std::unique_ptr<TANSIFile> file;
  // What the lines recorded for the person.
  base::RunConditions conditions;
  std::vector<WrittenLine> written;
};

// The line item control number: REF*6R followed by the line's entry number.
std::string ControlNumber(std::int64_t entry) { return "REF*6R*" + std::to_string(entry); }

// ---------------------------------------------------------------------------
// Loop 2400

TEST_F(ServiceLineTest, PlainLine) {
  // A line with no Date To gives a single D8 date, and office place of service 11 equals the
  // claim's, so SV105 is left out.
  const std::int64_t entry = AddLine();
  EXPECT_THAT(Write({entry}), ElementsAre("LX*1", "SV1*HC:99213*100*UN*1", "DTP*472*D8*20240305",
                                          ControlNumber(entry)));
}

TEST_F(ServiceLineTest, EverySegmentOfTheLineCarriesThePatientLabelOfItsLoop) {
  // A secondary run with the facility found, payor G00621 and a drug code brings in every loop:
  // 2410, 2420A, 2420B and 2430.
  state.secondary = true;
  state.facility_state = std::string(kFound);
  UpdateCarrier("CAR2", {{"EMC Payor Number", S("G00621")}});
  AddProcedure("J1100", {{"National_Drug_Code", S("12345678901")}});
  WriteLine({{"Procedure Code", S("J1100")}});
  std::vector<std::string> labels;
  for (const WrittenLine& line : written) labels.push_back(line.label);
  EXPECT_THAT(labels, ElementsAre("Loop2400   CH1 \f", "Loop2400   CH1 \f", "Loop2400   CH1 \f",
                                  "Loop2400   CH1 \f", "Loop2410   CH1 \f", "Loop2420A  CH1 \f",
                                  "Loop2420A  CH1 \f", "Loop2420B  CH1 \f", "Loop2420B  CH1 \f",
                                  "Loop2430   CH1 \f"));
  // SegmentCount counts every segment of the line, 10 here, across all five loops.
  EXPECT_EQ(file->SegmentCount, 10);
}

struct Sv1Case {
  const char* name;
  Fields line;
  std::string sv1;
};

// Minutes above 0 switch SV103 to MJ and the count to the minutes; a leading zero is dropped (.5).
// Modifiers close up their gaps, a punctuation-only modifier is dropped, and lower case is raised.
// A place of service other than the claim's goes in SV105. Only the first four diagnosis pointers
// in order go in SV107.
TEST_F(ServiceLineTest, ProfessionalServiceSegment) {
  const std::vector<Sv1Case> cases = {
      {"minutes 0 count units", {{"Minutes", 0.0}, {"Units", 2.0}}, "SV1*HC:99213*100*UN*2"},
      {"minutes count as MJ", {{"Minutes", 15.0}, {"Units", 2.0}}, "SV1*HC:99213*100*MJ*15"},
      {"half a unit loses its zero", {{"Units", 0.5}}, "SV1*HC:99213*100*UN*.5"},
      {"half a minute too", {{"Minutes", 0.5}}, "SV1*HC:99213*100*MJ*.5"},
      {"amount with cents", {{"Amount", 125.5}}, "SV1*HC:99213*125.5*UN*1"},
      {"modifiers without gaps",
       {{"Modifier 1", S("25")}, {"Modifier 3", S("59")}},
       "SV1*HC:99213:25:59*100*UN*1"},
      {"a modifier of punctuation leaves no gap",
       {{"Modifier 1", S("-")}, {"Modifier 2", S("tc")}, {"Modifier 4", S("GY")}},
       "SV1*HC:99213:TC:GY*100*UN*1"},
      {"other place of service", {{"Place of Service", S("21")}}, "SV1*HC:99213*100*UN*1*21"},
      {"pointers 1 and 3", {{"Diagnosis 1", true}, {"Diagnosis 3", true}},
       "SV1*HC:99213*100*UN*1***1:3"},
      {"at most four pointers",
       {{"Diagnosis 2", true}, {"Diagnosis 3", true}, {"Diagnosis 4", true},
        {"Diagnosis_5", true}, {"Diagnosis_8", true}},
       "SV1*HC:99213*100*UN*1***2:3:4:5"},
      {"pointer 8 alone", {{"Diagnosis_8", true}}, "SV1*HC:99213*100*UN*1***8"},
  };
  // Every case is a new line on the same claim, written alone, so Written("SV1") holds exactly
  // that line's SV1.
  for (const Sv1Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLine(c.line);
    EXPECT_THAT(Written("SV1"), ElementsAre(c.sv1));
  }
}

// Emergency fills SV109, EPSDT SV111 and Family Planning SV112. Each update also clears the flag
// before it, so one Y is expected each time.
TEST_F(ServiceLineTest, CaseFlagsFillTheirSv1Elements) {
  UpdateCase({{"Emergency", true}});
  WriteLine();
  EXPECT_THAT(Written("SV1"), ElementsAre("SV1*HC:99213*100*UN*1*****Y"));
  UpdateCase({{"Emergency", false}, {"EPSDT", true}});
  WriteLine();
  EXPECT_THAT(Written("SV1"), ElementsAre("SV1*HC:99213*100*UN*1*******Y"));
  UpdateCase({{"EPSDT", false}, {"Family Planning", true}});
  WriteLine();
  EXPECT_THAT(Written("SV1"), ElementsAre("SV1*HC:99213*100*UN*1********Y"));
}

// The billed carrier's code set picks the procedure's code: set 2 takes Code 2 (K0001XY comes out
// as K0001), set 3 takes Code 3 without its hyphen, and 9 falls back to Code 1. The procedure's
// own qualifier ZZ replaces HC.
TEST_F(ServiceLineTest, ProcedureCodeFollowsTheBilledCarriersCodeSetAndQualifier) {
  AddProcedure("L3000", {{"Code 2", S("K0001XY")}, {"Code 3", S("A-4")},
                         {"Code_ID_Qualifier", S("ZZ")}});
  UpdateCarrier("CAR1", {{"Procedure Code Set", S("2")}});
  WriteLine({{"Procedure Code", S("L3000")}});
  EXPECT_THAT(Written("SV1"), ElementsAre("SV1*ZZ:K0001*100*UN*1"));
  UpdateCarrier("CAR1", {{"Procedure Code Set", S("3")}});
  WriteLine({{"Procedure Code", S("L3000")}});
  EXPECT_THAT(Written("SV1"), ElementsAre("SV1*ZZ:A4*100*UN*1"));
  UpdateCarrier("CAR1", {{"Procedure Code Set", S("9")}});
  WriteLine({{"Procedure Code", S("L3000")}});
  EXPECT_THAT(Written("SV1"), ElementsAre("SV1*ZZ:L3000*100*UN*1"));
}

// A Date To equal to the 03/05 start still gives D8; a later one gives an RD8 range,
// 20240305-20240307.
TEST_F(ServiceLineTest, ServiceDates) {
  const base::Date from{2024, 3, 5};
  EXPECT_THAT(WriteLine({{"Date To", from}}), ::testing::Contains("DTP*472*D8*20240305"));
  EXPECT_THAT(WriteLine({{"Date To", base::Date{2024, 3, 7}}}),
              ::testing::Contains("DTP*472*RD8*20240305-20240307"));
  EXPECT_THAT(WriteLine(), ::testing::Contains("DTP*472*D8*20240305"));
}

// Place of service 34 adds CRC*70 with Y or N from the provider's Hospice_Employee flag. Any other
// place of service writes no CRC.
TEST_F(ServiceLineTest, HospiceLineSaysWhetherTheProviderIsAHospiceEmployee) {
  UpdateProvider({{"Hospice_Employee", true}});
  const std::int64_t entry = AddLine({{"Place of Service", S("34")}});
  EXPECT_THAT(Write({entry}),
              ElementsAre("LX*1", "SV1*HC:99213*100*UN*1*34", "CRC*70*Y*65", "DTP*472*D8*20240305",
                          ControlNumber(entry)));
  UpdateProvider({{"Hospice_Employee", false}});
  WriteLine({{"Place of Service", S("34")}});
  EXPECT_THAT(Written("CRC"), ElementsAre("CRC*70*N*65"));
  WriteLine({{"Place of Service", S("11")}});
  EXPECT_THAT(Written("CRC"), IsEmpty());
}

// LX numbers restart at 1 for each file and count up across the claim's lines; LineNumber and
// ClaimLineCount end at the count.
TEST_F(ServiceLineTest, LinesAreNumberedWithinTheClaim) {
  const std::int64_t first = AddLine();
  const std::int64_t second = AddLine();
  const std::int64_t third = AddLine();
  Write({first, second, third});
  EXPECT_THAT(Written("LX"), ElementsAre("LX*1", "LX*2", "LX*3"));
  EXPECT_EQ(file->LineNumber, 3);
  EXPECT_EQ(file->ClaimLineCount, 3);
  EXPECT_THAT(Written("REF*6R"),
              ElementsAre(ControlNumber(first), ControlNumber(second), ControlNumber(third)));
}

// ---------------------------------------------------------------------------
// Tagged documentation

struct DocumentationCase {
  const char* documentation;
  std::vector<std::string> segments;  // MEA, CN1, K3, NTE and CTP written
};

// Tags are read only at the very start of the text. DRUG also allows leading blanks and lower
// case; K3 allows neither. A tag's text ends at a line break or the next tag. NTE needs the ADD
// code and a note after it, and a note over 80 splits into at most two NTEs of 80. K3 text turns *
// : ~ into blanks and is cut to 80. MEA keeps its * separators, and CN1 loses trailing empty
// elements.
TEST_F(ServiceLineTest, LineDocumentationTags) {
  AddProcedure("J1100", {{"National_Drug_Code", S("12345678901")}});
  // The note text is 82 characters, so the second NTE carries the last two.
  const std::string long_note = "NTE:ADD " + std::string(80, 'A') + std::string(2, 'B');
  const std::string longer_note = "NTE:ADD " + std::string(80, 'A') + std::string(200, 'C');
  // Typed texts never make a working-file line longer than 255 characters.
  const std::string long_measure = "@MEA:" + std::string(300, '9');
  const std::string long_k3 = "K3:" + std::string(100, 'K');
  const std::vector<DocumentationCase> cases = {
      {"K3:ANY TEXT", {"K3*ANY TEXT"}},
      {"K3:first line\r\nthe practice's own remark", {"K3*first line"}},
      {"K3:ONE NTE:ADD TWO", {"K3*ONE"}},
      {"K3:A*B:C~D", {"K3*A B C D"}},
      {"K3:", {}},
      {"K3:   ", {}},
      {"K3", {}},
      {" K3:NOT AT THE START", {}},
      {"NTE:ADD PATIENT SEEN", {"NTE*ADD*PATIENT SEEN"}},
      {"NTE:ADD 100% of *fee* [see: file]", {"NTE*ADD*100 OF FEE SEE FILE"}},
      {"NTE:ADD seen\nK3:X", {"NTE*ADD*SEEN"}},
      {"NTE:AD", {}},
      {"NTE:", {}},
      {"NTE:ADD ", {}},
      {"NTE:*:~ TEXT", {}},
      {long_note.c_str(), {"NTE*ADD*" + std::string(80, 'A'), "NTE*ADD*BB"}},
      {longer_note.c_str(), {"NTE*ADD*" + std::string(80, 'A'), "NTE*ADD*" + std::string(80, 'C')}},
      {long_k3.c_str(), {"K3*" + std::string(80, 'K')}},
      {long_measure.c_str(), {"MEA*" + std::string(200, '9')}},
      {"@MEA:TR*R1*113.4", {"MEA*TR*R1*113.4"}},
      {"@MEA:TR*R1*113.4\r\nK3:X", {"MEA*TR*R1*113.4"}},
      {"@MEA: TR * R1 * 12:5~ ", {"MEA*TR*R1*12 5"}},
      {"@MEA:", {}},
      {"@MEA:  ", {}},
      {"CN1:05*150", {"CN1*05*150"}},
      {"CN1:05*150**", {"CN1*05*150"}},
      {"CN1:", {}},
      {"DRUG:*12.5*2*UN*", {"CTP***12.5*2*UN"}},
      {"  drug:12.5*2*UN", {"CTP***12.5*2*UN"}},
      {"DRUG:12.5*2*UN K3:X", {"CTP***12.5*2*UN"}},
      {"DRUG:***", {}},
      {"Called the patient", {}},
      {"", {}},
  };
  for (const DocumentationCase& c : cases) {
    SCOPED_TRACE(c.documentation);
    // Every case uses J1100, which has a drug code, so the drug loop exists and DRUG tags can give
    // CTP.
    WriteLine({{"Procedure Code", S("J1100")}, {"Documentation", S(c.documentation)}});
    std::vector<std::string> tagged;
    // Gathered by prefix, not in the order written; the test that follows checks the order.
    for (const char* prefix : {"MEA", "CN1", "K3", "NTE", "CTP"}) {
      for (const std::string& segment : Written(prefix)) tagged.push_back(segment);
    }
    EXPECT_THAT(tagged, ElementsAreArray(c.segments));
  }
}

// MEA goes right after the service date and before REF*6R, while NTE comes after REF*6R.
TEST_F(ServiceLineTest, TaggedSegmentsStandInTheirPlacesOfTheLoop) {
  const std::int64_t entry = AddLine({{"Documentation", S("@MEA:TR*R1*113.4")}});
  EXPECT_THAT(Write({entry}),
              ElementsAre("LX*1", "SV1*HC:99213*100*UN*1", "DTP*472*D8*20240305",
                          "MEA*TR*R1*113.4", ControlNumber(entry)));
  const std::int64_t noted = AddLine({{"Documentation", S("NTE:ADD SEEN")}});
  EXPECT_THAT(Write({noted}), ElementsAre("LX*1", "SV1*HC:99213*100*UN*1", "DTP*472*D8*20240305",
                                          ControlNumber(noted), "NTE*ADD*SEEN"));
}

// ---------------------------------------------------------------------------
// Loop 2410

TEST_F(ServiceLineTest, DrugIdentification) {
  // The drug code is written as digits only (12345-678-9 becomes 123456789), and a * in the
  // prescription number becomes a blank. CTP and REF*XZ follow LIN in loop 2410.
  AddProcedure("J1100", {{"National_Drug_Code", S("12345-678-9")}});
  const std::int64_t entry = AddLine({{"Procedure Code", S("J1100")},
                                      {"Documentation", S("DRUG:12.5*2*UN")},
                                      {"NDCPrescriptionNumber", S("RX 42*7")}});
  EXPECT_THAT(Write({entry}),
              ElementsAre("LX*1", "SV1*HC:J1100*100*UN*1", "DTP*472*D8*20240305",
                          ControlNumber(entry), "LIN**N4*123456789", "CTP***12.5*2*UN",
                          "REF*XZ*RX 42 7"));
  for (const WrittenLine& line : written) {
    if (line.segment.starts_with("LIN") || line.segment.starts_with("CTP") ||
        line.segment.starts_with("REF*XZ")) {
      EXPECT_EQ(line.label, "Loop2410   CH1 \f");
    }
  }
}

// Payor 00039 gets 99199 in LIN03 in place of the procedure's drug code.
TEST_F(ServiceLineTest, OnePayerTakesTheUnlistedDrugCode) {
  AddProcedure("J1100", {{"National_Drug_Code", S("12345-678-9")}});
  UpdateCarrier("CAR1", {{"EMC Payor Number", S("00039")}});
  WriteLine({{"Procedure Code", S("J1100")}});
  EXPECT_THAT(Written("LIN"), ElementsAre("LIN**N4*99199"));
}

// Procedure 99213 has no drug code, so the DRUG tag and the prescription number write nothing.
TEST_F(ServiceLineTest, DrugPriceAndPrescriptionNeedTheDrugLoop) {
  WriteLine({{"Documentation", S("DRUG:12.5*2*UN")}, {"NDCPrescriptionNumber", S("RX42")}});
  EXPECT_THAT(Written("LIN"), IsEmpty());
  EXPECT_THAT(Written("CTP"), IsEmpty());
  EXPECT_THAT(Written("REF*XZ"), IsEmpty());
}

// ---------------------------------------------------------------------------
// Purchased services

struct PurchaseCase {
  const char* name;
  std::string facility_state;
  bool facility_purchases;
  std::string procedure;
  Fields line;
  std::vector<std::string> segments;  // REF*F4, PS1 and loop 2420B
  double purchased_amount;
};

// "LAB:" in Extra 2 makes DR1 a lab provider, which REF*F4 needs. 88305 is marked purchased; 36415
// is not, but has a cost. REF*F4 and loop 2420B follow the facility being found. PS1 appears only
// when the line itself counts as purchased and the facility does not buy services.
TEST_F(ServiceLineTest, PurchasedServices) {
  UpdateProvider({{"Extra 2", S("LAB:")}});
  AddProcedure("88305", {{"Purchased Service", true}, {"Cost of Service/Product", 40.0}});
  AddProcedure("36415", {{"Cost of Service/Product", 3.0}});
  const std::string found(kFound);
  const std::string not_found(kNotFound);
  const std::vector<PurchaseCase> cases = {
      {"the facility purchases", found, true, "99213", {},
       {"REF*F4*F123456", "NM1*QB*2******XX*1111111112", "REF*EI*351111111"}, 100},
      {"a line of its own purchase", found, false, "99213", {{"Modifier 2", S("90")}},
       {"REF*F4*F123456", "PS1*F123456*100", "NM1*QB*2******XX*1111111112", "REF*EI*351111111"},
       100},
      {"a WU modifier", found, false, "99213", {{"Modifier 3", S("WU")}},
       {"REF*F4*F123456", "PS1*F123456*100", "NM1*QB*2******XX*1111111112", "REF*EI*351111111"},
       100},
      {"modifier 4 is not looked at", found, false, "99213", {{"Modifier 4", S("90")}}, {}, 0},
      {"the procedure is purchased", found, false, "88305", {},
       {"REF*F4*F123456", "PS1*F123456*100", "NM1*QB*2******XX*1111111112", "REF*EI*351111111"},
       100},
      {"venipuncture in the office is never purchased", found, true, "36415", {},
       {"REF*F4*F123456", "NM1*QB*2******XX*1111111112", "REF*EI*351111111"}, 0},
      {"venipuncture elsewhere is", found, true, "36415", {{"Place of Service", S("81")}},
       {"REF*F4*F123456", "NM1*QB*2******XX*1111111112", "REF*EI*351111111"}, 100},
      {"a purchased procedure without facility names none", not_found, false, "88305", {}, {},
       100},
      {"no purchase", found, false, "99213", {}, {}, 0},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the facility state and the facility's purchase flag are set again each time, because
    // updates persist between cases.
    state.facility_state = c.facility_state;
    UpdateFacility({{"Purchased_Services", c.facility_purchases}});
    Fields line = c.line;
    // Appended after the case's fields, so the procedure code of the case is the one the line
    // uses.
    line.emplace_back("Procedure Code", c.procedure);
    WriteLine(line);
    std::vector<std::string> purchase;
    for (const char* prefix : {"REF*F4", "PS1", "NM1", "REF*EI"}) {
      for (const std::string& segment : Written(prefix)) purchase.push_back(segment);
    }
    EXPECT_THAT(purchase, ElementsAreArray(c.segments));
    // The file is new for each write, so ClaimPurchasedAmount is this one line's amount: 100 when
    // it counts as purchased, otherwise 0.
    EXPECT_EQ(file->ClaimPurchasedAmount, base::Cents::OfAmount(c.purchased_amount));
  }
}

// Without an NPI, NM1 identifies by the Identifier with qualifier 24, and REF*EI is left out. A
// Practice ID Number of "npi:", lower case too, leaves REF*6R as the only REF.
TEST_F(ServiceLineTest, PurchasedServiceProviderWithoutNpiAndForAnNpiOnlyCarrier) {
  state.facility_state = std::string(kFound);
  UpdateFacility({{"National Provider Identifier", S("")}});
  WriteLine();
  EXPECT_THAT(Written("NM1"), ElementsAre("NM1*QB*2******24*351111111"));
  EXPECT_THAT(Written("REF*EI"), IsEmpty());

  UpdateFacility({{"National Provider Identifier", S("1111111112")}});
  UpdateCarrier("CAR1", {{"Practice ID Number", S("npi:")}});
  WriteLine();
  EXPECT_THAT(Written("NM1"), ElementsAre("NM1*QB*2******XX*1111111112"));
  EXPECT_THAT(Written("REF"), ElementsAre(::testing::StartsWith("REF*6R")));
}

// REF*F4 needs both the "LAB:" provider and a facility ID; each half alone writes none.
TEST_F(ServiceLineTest, LaboratoryReferenceNeedsTheLabProviderAndAFacilityId) {
  state.facility_state = std::string(kFound);
  WriteLine();
  EXPECT_THAT(Written("REF*F4"), IsEmpty());  // "Extra 2" is not "LAB:"
  UpdateProvider({{"Extra 2", S("LAB:")}});
  UpdateFacility({{"ID", S("")}});
  WriteLine();
  EXPECT_THAT(Written("REF*F4"), IsEmpty());
}

// ---------------------------------------------------------------------------
// Loop 2420A

TEST_F(ServiceLineTest, LineRenderingProviderForTheOnePayerThatWantsIt) {
  // A taxonomy and license are set, yet the CAR1 payor number does not ask for loop 2420A, so no
  // NM1*82 is written.
  UpdateProvider({{"Taxonomy_Code", S("207Q00000X")}, {"License Number", S("IN-0042")}});
  WriteLine();
  EXPECT_THAT(Written("NM1*82"), IsEmpty());

  // Payor G00621 turns on the line's rendering provider. The license IN-0042 loses its hyphen, and
  // BillingTaxID takes the provider's tax ID.
  UpdateCarrier("CAR1", {{"EMC Payor Number", S("G00621")}});
  const std::int64_t entry = AddLine();
  EXPECT_THAT(Write({entry}),
              ElementsAre("LX*1", "SV1*HC:99213*100*UN*1", "DTP*472*D8*20240305",
                          ControlNumber(entry), "NM1*82*1*SMITH*JOHN*Q***XX*1234567893",
                          "PRV*PE*ZZ*207Q00000X", "REF*EI*351234567", "REF*0B*IN0042"));
  EXPECT_EQ(file->BillingTaxID, "351234567");
}

struct RenderingCase {
  const char* name;
  Fields provider;
  Fields carrier;
  std::vector<std::string> segments;
};

// Organisations get their names joined with no blank. Without an NPI the tax ID fills NM109 (24,
// or 34 for a social security number) and REF*EI is left out. An SSN reference uses SY. A license
// equal to the tax ID once the hyphen goes is not repeated. An "NPI:" carrier drops the REFs
// unless NPIONLY is false. PRV is written only for a ten-character taxonomy code ending in a
// letter.
TEST_F(ServiceLineTest, LineRenderingProviderCases) {
  const std::vector<RenderingCase> cases = {
      {"organisation names are joined", {{"EntityType", std::int64_t{2}}}, {},
       {"NM1*82*2*SMITHJOHN*****XX*1234567893", "REF*EI*351234567"}},
      {"without NPI the tax id identifies and no tax REF is written",
       {{"National Provider Identifier", S("")}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***24*351234567"}},
      {"a social security number is 34",
       {{"National Provider Identifier", S("")}, {"Federal Tax ID Indicator", false}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***34*351234567"}},
      {"an SSN reference is SY", {{"Federal Tax ID Indicator", false}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*SY*351234567"}},
      {"no number at all", {{"National Provider Identifier", S("")}, {"SSN or Fed Tax ID", S("")}},
       {}, {"NM1*82*1*SMITH*JOHN*Q"}},
      {"a license equal to the tax id is not repeated", {{"License Number", S("35-1234567")}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*EI*351234567"}},
      {"a license", {{"License Number", S("L77")}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*EI*351234567", "REF*0B*L77"}},
      {"a license without tax reference",
       {{"SSN or Fed Tax ID", S("")}, {"License Number", S("L77")}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*0B*L77"}},
      {"an NPI-only carrier gets no REF", {{"License Number", S("L77")}},
       {{"Practice ID Number", S("NPI:")}}, {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893"}},
      {"NPIONLY false keeps the REF", {},
       {{"Practice ID Number", S("NPI:")}, {"NPIONLY", false}},
       {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*EI*351234567"}},
      {"a taxonomy code of nine characters", {{"Taxonomy_Code", S("207Q00000")}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*EI*351234567"}},
      {"a taxonomy code ending in a digit", {{"Taxonomy_Code", S("207Q000001")}}, {},
       {"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*EI*351234567"}},
  };
  for (const RenderingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The provider goes back to one baseline before each case, since earlier updates persist.
    UpdateProvider({{"EntityType", std::int64_t{1}},
                    {"National Provider Identifier", S("1234567893")},
                    {"SSN or Fed Tax ID", S("351234567")},
                    {"Federal Tax ID Indicator", true},
                    {"License Number", S("")},
                    {"Taxonomy_Code", S("")}});
    UpdateProvider(c.provider);
    // The carrier also goes back to payor G00621, which loop 2420A needs, with no Practice ID
    // Number before the case's changes.
    UpdateCarrier("CAR1", {{"EMC Payor Number", S("G00621")}, {"Practice ID Number", S("")}});
    UpdateCarrier("CAR1", c.carrier);
    WriteLine();
    std::vector<std::string> provider;
    for (const char* prefix : {"NM1", "PRV", "REF*EI", "REF*SY", "REF*0B"}) {
      for (const std::string& segment : Written(prefix)) provider.push_back(segment);
    }
    EXPECT_THAT(provider, ElementsAreArray(c.segments));
  }
}

// ---------------------------------------------------------------------------
// Claim money and billed entries

TEST_F(ServiceLineTest, LinesAddTheirMoneyToTheClaimTotals) {
  // The facility does not buy services (set below), so only the 88305 line counts as purchased. It
  // adds its 60.2 charge and its 40.25 procedure cost.
  state.facility_state = std::string(kFound);
  AddProcedure("88305", {{"Purchased Service", true}, {"Cost of Service/Product", 40.25}});
  const std::int64_t visit = AddLine({{"Amount", 100.1},
                                      {"Guarantor Amount Paid", -10.0},
                                      {"Insurance 1 Amount Paid", -50.05},
                                      {"Allowed Amount", 80.0}});
  const std::int64_t purchased = AddLine({{"Procedure Code", S("88305")},
                                          {"Amount", 60.2},
                                          {"Guarantor Amount Paid", -5.0},
                                          {"Insurance 1 Amount Paid", -20.0},
                                          {"Allowed Amount", 45.5}});
  UpdateFacility({{"Purchased_Services", false}});
  Write({visit, purchased});
  // Sums of both lines: 100.1 + 60.2 = 160.3, -10 + -5 = -15, -50.05 + -20 = -70.05, and 80 + 45.5
  // = 125.5. Paid amounts keep their negative sign.
  EXPECT_EQ(file->ClaimTotalCharge.Text(), "160.3");
  EXPECT_EQ(file->ClaimPatientPaid.Text(), "-15");
  EXPECT_EQ(file->ClaimPrimaryPaid.Text(), "-70.05");
  EXPECT_EQ(file->ClaimAllowed.Text(), "125.5");
  EXPECT_EQ(file->ClaimPurchasedCost.Text(), "40.25");
  EXPECT_EQ(file->ClaimPurchasedAmount.Text(), "60.2");
  // A primary run makes no adjustment detail, so deductible, copay and adjustment stay zero.
  EXPECT_TRUE(file->ClaimDeductible.IsZero());
  EXPECT_TRUE(file->ClaimCopay.IsZero());
  EXPECT_TRUE(file->ClaimAdjustment.IsZero());
}

// Sixty lines check that every entry is remembered in writing order and that LX numbering runs on
// to 60.
TEST_F(ServiceLineTest, EveryLineWrittenIsRememberedAsBilled) {
  std::vector<std::int64_t> entries;
  for (int n = 0; n < 60; ++n) entries.push_back(AddLine());
  Write(entries);
  EXPECT_EQ(p.dm().BilledEntryList, entries);
  EXPECT_EQ(Written("LX").back(), "LX*60");
}

// ---------------------------------------------------------------------------
// Secondary runs: AMT*AAE and loop 2430

class SecondaryLineTest : public ServiceLineTest {
 protected:
  // Every test here bills CAR2 as a Medicare carrier on a secondary run.
  SecondaryLineTest() {
    state.secondary = true;
    UpdateCarrier("CAR2", {{"Type", S("Medicare")}});
  }

  // An insurance payment of the claim, so that adjustment rows can be made.
  void AddInsurancePayment() { p.AddLine(claim, {{"Transaction Type", S("I")}, {"Amount", -50.0}}); }

  // A payment of `type` applied to charge `entry` with `amount`.
  void ApplyPayment(std::int64_t entry, const std::string& type, double amount) {
    // The payment is stored with a negative amount and linked to the charge by a qzPAX row holding
    // the positive amount. Add returns the new row's "Entry Number".
    const std::int64_t payment =
        p.Add("qztrn", {{"Chart Number", S("CH1")}, {"Case Number", std::int64_t{1}},
                        {"Transaction Type", type}, {"Amount", -amount}},
              "Entry Number");
    p.Add("qzPAX", {{"Payment Reference", payment},
                    {"Charge Reference", entry},
                    {"Payment Amount", amount}});
  }

  // The remittance rows of the claim, each as "group reason amount ...".
  std::vector<std::string> AdjustmentRows() {
    db::Table rows(p.connection());
    rows.SetTableName("qzERT");
    rows.Open();
    std::vector<std::string> found;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (rows.FieldByName("Claim Number").AsInteger() != claim) continue;
      std::string row = rows.FieldByName("Entry Number").AsString() + " " +
                        rows.FieldByName("Chart Number").AsString() + " " +
                        rows.FieldByName("Group Code").AsString();
      for (int n = 1; n <= 2; ++n) {
        row += " " + rows.FieldByName("Reason Code " + std::to_string(n)).AsString() + "/" +
               rows.FieldByName("Amount " + std::to_string(n)).AsString() + "/" +
               rows.FieldByName("Units " + std::to_string(n)).AsString();
      }
      found.push_back(row);
    }
    return found;
  }

  std::string Entry(std::int64_t entry) { return std::to_string(entry); }
};

TEST_F(SecondaryLineTest, LineAdjudicationOfAPaymentReceivedWithoutRemittance) {
  const std::int64_t entry = AddLine({{"Insurance 1 Amount Paid", -100.0}, {"Units", 10.0},
                                      {"Modifier 1", S("25")}, {"Allowed Amount", 80.0}});
  // With no remittance, SVD takes the primary carrier's payor number, PAY01, and Insurance 1's
  // payment without its sign. No insurance payment was added, so no rows are created.
  EXPECT_THAT(Write({entry}),
              ElementsAre("LX*1", "SV1*HC:99213:25*100*UN*10", "DTP*472*D8*20240305",
                          ControlNumber(entry), "AMT*AAE*80", "SVD*PAY01*100*HC:99213:25**10"));
  EXPECT_EQ(file->RemittanceState, kNotFound);
  EXPECT_THAT(AdjustmentRows(), IsEmpty());
}

// AMT*AAE is written only on a secondary run whose billed carrier is Medicare and whose allowed
// amount is not zero.
TEST_F(SecondaryLineTest, ApprovedAmountForAMedicareBilledCarrier) {
  WriteLine({{"Allowed Amount", 80.5}});
  EXPECT_THAT(Written("AMT"), ElementsAre("AMT*AAE*80.5"));
  WriteLine({{"Allowed Amount", 0.0}});
  EXPECT_THAT(Written("AMT"), IsEmpty());
  UpdateCarrier("CAR2", {{"Type", S("Commercial")}});
  WriteLine({{"Allowed Amount", 80.5}});
  EXPECT_THAT(Written("AMT"), IsEmpty());
  state.secondary = false;
  UpdateCarrier("CAR1", {{"Type", S("Medicare")}});
  WriteLine({{"Allowed Amount", 80.5}});
  EXPECT_THAT(Written("AMT"), IsEmpty());
}

// The primary carrier's EMC Extra 1, ALT77, takes the place of its payor number in SVD01, and
// minutes give the quantity.
TEST_F(SecondaryLineTest, ServiceAdjudicationSegment) {
  UpdateCarrier("CAR1", {{"EMC Extra 1", S("ALT77")}});
  WriteLine({{"Insurance 1 Amount Paid", -12.5}, {"Minutes", 30.0}});
  EXPECT_THAT(Written("SVD"), ElementsAre("SVD*ALT77*12.5*HC:99213**30"));
  WriteLine({{"Insurance 1 Amount Paid", 0.0}, {"Units", 0.5}});
  EXPECT_THAT(Written("SVD"), ElementsAre("SVD*ALT77*0*HC:99213**.5"));
  // The procedure code as the primary carrier takes it: its code set
  // counts only while tblInsurance (the billed carrier) is that carrier.
  AddProcedure("L3000", {{"Code 2", S("K0001")}});
  UpdateCarrier("CAR2", {{"Procedure Code Set", S("2")}});
  WriteLine({{"Procedure Code", S("L3000")}});
  EXPECT_THAT(Written("SV1"), ElementsAre("SV1*HC:K0001*100*UN*1"));
  EXPECT_THAT(Written("SVD"), ElementsAre("SVD*ALT77*0*HC:L3000**1"));
}

// A found remittance gives CAS from the qzERT rows of this entry only. A reason with a code is
// kept even at 0, a slot without one is left out, and reason 6 lands in CAS17 and CAS18. A group
// with no reasons writes no CAS. The remittance date gives DTP*573.
TEST_F(SecondaryLineTest, ReceivedRemittanceGivesTheLinesCasAndTheAdjudicationDate) {
  state.remittance_state = std::string(kFound);
  const std::int64_t entry = AddLine({{"Insurance 1 Amount Paid", -60.0}});
  const std::int64_t other = AddLine();
  p.Add("qzERC", {{"Claim Number", claim}, {"Chart Number", S("CH1")},
                  {"Adjudication Date", base::Date{2024, 3, 1}}});
  p.Add("qzERT", {{"Entry Number", entry}, {"Claim Number", claim}, {"Group Code", S("PR")},
                  {"Reason Code 1", S("1")}, {"Amount 1", 12.5}, {"Amount 2", 0.0},
                  {"Units 2", 0.0}});
  p.Add("qzERT", {{"Entry Number", entry}, {"Claim Number", claim}, {"Group Code", S("CO")},
                  {"Reason Code 1", S("45")}, {"Amount 1", 0.0}, {"Units 1", 0.0},
                  {"Reason Code 2", S("42")}, {"Amount 2", 10.0}, {"Units 2", 2.0},
                  {"Reason Code 6", S("96")}, {"Amount 6", 100.0}});
  p.Add("qzERT", {{"Entry Number", entry}, {"Claim Number", claim}, {"Group Code", S("OA")}});
  p.Add("qzERT", {{"Entry Number", other}, {"Claim Number", claim}, {"Group Code", S("PR")},
                  {"Reason Code 1", S("3")}, {"Amount 1", 5.0}});
  Write({entry});
  EXPECT_THAT(Written("SVD"), ElementsAre("SVD*PAY01*60*HC:99213**1"));
  EXPECT_THAT(Written("CAS"), ElementsAre("CAS*PR*1*12.5", "CAS*CO*45*0*0*42*10*2**********96*100"));
  EXPECT_THAT(Written("DTP*573"), ElementsAre("DTP*573*D8*20240301"));
  EXPECT_EQ(file->RemittanceState, kFound);
  std::vector<std::string> order;
  for (const WrittenLine& line : written) order.push_back(line.segment.substr(0, 3));
  EXPECT_THAT(order, ElementsAre("LX*", "SV1", "DTP", "REF", "SVD", "CAS", "CAS", "DTP"));
}

// The billed and other carrier types, the payments applied to the line, its allowed amount, and
// the CAS, rows and claim totals expected.
struct AdjustmentCase {
  const char* name;
  std::string billed_type;  // CAR2
  std::string other_type;   // CAR1
  std::vector<std::pair<std::string, double>> payments;
  double allowed;
  std::vector<std::string> cas;
  std::vector<std::string> rows;  // without entry and chart
  double deductible, copay, adjustment;
};

TEST_F(SecondaryLineTest, LineAdjustmentBuilder) {
  const std::vector<AdjustmentCase> cases = {
      {"deductible and copay", "Medicare", "Commercial", {{"PDED", 20}, {"K", 10}}, 80,
       {"CAS*PR*1*20**2*10"}, {"PR 1/20/ 2/10/"}, 20, 10, 0},
      {"copay alone", "Medicare", "Commercial", {{"J", 7.5}, {"L", 2.5}}, 80,
       {"CAS*PR*2*10"}, {"PR 2/10/ //"}, 0, 10, 0},
      {"an adjustment that explains the rest of the charge", "Medicare", "Medicare",
       {{"T", 20}}, 80, {"CAS*CO*42*20"}, {"CO 42/20/ //"}, 0, 0, 20},
      {"a credit adjustment counts by its size", "Medicare", "Medicare", {{"T", -20}}, 70,
       {"CAS*CO*42*20**96*10"}, {"CO 42/20/ 96/10/"}, 0, 0, -20},
      {"everything", "Medicare", "Medicare", {{"P", 20}, {"K", 5}, {"T", 15}}, 80,
       {"CAS*PR*1*20**2*5", "CAS*CO*42*15**96*5"}, {"PR 1/20/ 2/5/", "CO 42/15/ 96/5/"}, 20, 5,
       15},
      {"a commercial carrier after Medicare gets Medicare's detail", "Commercial", "Medicare",
       {{"P", 20}, {"T", 10}}, 70, {"CAS*PR*1*20", "CAS*CO*42*10**96*20"},
       {"PR 1/20/ //", "CO 42/10/ 96/20/"}, 20, 0, 10},
      {"no Medicare at all creates nothing", "Commercial", "Commercial", {{"P", 20}}, 80, {}, {},
       0, 0, 0},
      {"payments of other kinds count for nothing", "Medicare", "Commercial", {{"I", 50}}, 80, {},
       {}, 0, 0, 0},
  };
  for (const AdjustmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateCarrier("CAR2", {{"Type", c.billed_type}});
    UpdateCarrier("CAR1", {{"Type", c.other_type}});
    // A new claim for each case, so rows and payments of earlier cases are not read; AddLine and
    // Write use this claim from now on.
    claim = p.AddBillableClaim({{"Insurance Carrier 2", S("CAR2")}});
    AddInsurancePayment();
    const std::int64_t entry = AddLine({{"Allowed Amount", c.allowed}});
    for (const auto& [type, amount] : c.payments) ApplyPayment(entry, type, amount);
    Write({entry});
    EXPECT_THAT(Written("CAS"), ElementsAreArray(c.cas));
    std::vector<std::string> rows;
    for (const std::string& row : AdjustmentRows()) {
      const std::string prefix = Entry(entry) + " CH1 ";
      EXPECT_TRUE(row.starts_with(prefix)) << row;
      rows.push_back(row.substr(prefix.size()));
    }
    EXPECT_THAT(rows, ElementsAreArray(c.rows));
    // kCreated marks a remittance derived here from the line's payments, not one received.
    EXPECT_EQ(file->RemittanceState, c.rows.empty() ? kNotFound : kCreated);
    EXPECT_EQ(file->ClaimDeductible, base::Cents::OfAmount(c.deductible));
    EXPECT_EQ(file->ClaimCopay, base::Cents::OfAmount(c.copay));
    EXPECT_EQ(file->ClaimAdjustment, base::Cents::OfAmount(c.adjustment));
    // Derived or not, the line's adjudication is dated by the payment.
    EXPECT_THAT(Written("DTP*573"), ElementsAreArray(std::vector<std::string>{"DTP*573*D8*20240305"}));
  }
}

// A deductible payment alone creates no rows without an insurance payment on the claim.
TEST_F(SecondaryLineTest, NoInsurancePaymentNoRows) {
  const std::int64_t entry = AddLine();
  ApplyPayment(entry, "P", 20);
  Write({entry});
  EXPECT_THAT(AdjustmentRows(), IsEmpty());
  EXPECT_THAT(Written("CAS"), IsEmpty());
  EXPECT_EQ(file->RemittanceState, kNotFound);
}

// The unpaid line gets no CAS, and each paid line gets only the row made from its own payment.
TEST_F(SecondaryLineTest, AClaimWithCreatedRowsListsOnlyEachLinesOwn) {
  AddInsurancePayment();
  const std::int64_t first = AddLine();
  const std::int64_t unpaid = AddLine();
  const std::int64_t third = AddLine();
  ApplyPayment(first, "P", 20);
  ApplyPayment(third, "K", 5);
  Write({first, unpaid, third});
  EXPECT_THAT(Written("CAS"), ElementsAre("CAS*PR*1*20", "CAS*PR*2*5"));
  EXPECT_EQ(file->RemittanceState, kCreated);
  EXPECT_EQ(AdjustmentRows().size(), 2u);
}

// The second write finds the row the first one created and reuses it. The second file shows one
// CAS and a deductible of 2000 cents, that is 20.00, not 40.00.
TEST_F(SecondaryLineTest, ARunAfterOneThatStoppedInTheClaimDoesNotDoubleTheRows) {
  AddInsurancePayment();
  const std::int64_t entry = AddLine();
  ApplyPayment(entry, "P", 20);
  Write({entry});
  Write({entry});
  EXPECT_THAT(Written("CAS"), ElementsAre("CAS*PR*1*20"));
  EXPECT_EQ(AdjustmentRows().size(), 1u);
  EXPECT_EQ(file->ClaimDeductible, base::Cents(2000));
}

}  // namespace
}  // namespace emc::x12
