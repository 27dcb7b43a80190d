// Loops 2310A to 2310E of the claim file: the referring provider found or
// not, the rendering provider for group practices and the listed
// receivers, the purchased service provider and the facility by their
// kinds, the supervising provider or else the primary care provider, the
// REFs an NPI-only carrier leaves out, and the provider numbers of tblPINS
// taken by the kind of holder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/claim_loop_practice.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/written_segments.h"
#include "x12_837/claim_provider_loops.h"

namespace emc::x12 {
namespace {

using testing::ClaimLoopPractice;
using testing::Fields;
using Segments = std::vector<std::string>;

std::string S(const char* text) { return text; }

Fields With(Fields fields, const Fields& extra) {
  fields.insert(fields.end(), extra.begin(), extra.end());
  return fields;
}

class ClaimProviderLoopsTest : public ::testing::Test {
 protected:
  // One claim of a new case of CH1 for DR1 with one line; the case takes
  // `case_fields`, the claim `claim_fields`. Builds the file and returns
  // the segments of `loop`.
  // The claims of earlier builds have lost their receiver by then, so that
  // each build writes the newest claim alone.
  Segments Build(const char* loop, const Fields& case_fields = {},
                 const Fields& claim_fields = {}) {
    for (std::int64_t claim : claims) {
      p.Update("qzcla", "PRIMARY", {claim}, {{"EMC Receiver 1", S("")}});
    }
    const std::int64_t case_number =
        p.AddCase("CH1", With({{"Assigned Provider", S("DR1")}}, case_fields));
    claims.push_back(p.AddBillableClaim(With({{"Case Number", case_number}}, claim_fields)));
    p.AddLines(claims.back(), 1);
    built = p.Build();
    EXPECT_TRUE(built) << Messages();
    EXPECT_FALSE(p.halted()) << Messages();
    return p.Segments({loop});
  }

  std::string Messages() {
    std::string text;
    for (const std::string& message : p.ui.MessageTexts()) text += message + "\n";
    return text;
  }

  // A provider from outside the practice (referring, supervising or
  // primary care): a person with NPI, employer tax ID, taxonomy in
  // "Extra 2", UPIN and license number.
  void AddOutsideProvider(const std::string& code, const Fields& extra = {}) {
    p.Add("qzrph", With({{"Code", code},
                         {"Last Name", S("Jones")},
                         {"First Name", S("Mary")},
                         {"Middle Initial", S("K")},
                         {"EntityType", std::int64_t{1}},
                         {"National Provider Identifier", S("1588667638")},
                         {"SSN or Fed Tax ID", S("35-2222222")},
                         {"Federal Tax ID Indicator", true},
                         {"Extra 2", S("207Q00000X")},
                         {"UPIN", S("U12345")},
                         {"License Number", S("01-998877")}},
                        extra));
  }

  void AddFacility(const std::string& code, const Fields& extra = {}) {
    p.Add("qzadd", With({{"Code", code},
                         {"Name", S("Reference Lab, Inc.")},
                         {"Street 1", S("5 Lab Way")},
                         {"City", S("Carmel")},
                         {"State", S("IN")},
                         {"Zip Code", S("46032")},
                         {"Type", S("Laboratory")},
                         {"ID", S("F123")},
                         {"Identifier", S("35-3333333")},
                         {"National Provider Identifier", S("1477556529")},
                         {"Purchased_Services", true}},
                        extra));
  }

  // A provider number of the carrier CAR1.
  void AddNumber(const std::string& holder, const std::string& type, const std::string& pin,
                 const std::string& qualifier) {
    p.Add("qzpins", {{"Insurance Code", S("CAR1")},
                     {"Provider Code", holder},
                     {"Pin Number", pin},
                     {"Pin_Qualifier", qualifier},
                     {"Type", type}});
  }

  void UpdateCarrier(const Fields& fields) { p.Update("qzins", "PRIMARY", {S("CAR1")}, fields); }
  void UpdateReceiver(const Fields& fields) {
    p.Update("qzecr", "PRIMARY", {S("RIR1")}, fields);
    p.dm().tblEMCReceiverX12.FindKey({S("RIR1")});
  }
  void MakeCarrierNpiOnly() {
    UpdateCarrier({{"NPIONLY", true}, {"Practice ID Number", S("npi:")}});
  }

  void SetOption(const char* option, bool value) {
    db::Table& options = p.dm().tblOptions;
    options.First();
    options.Edit();
    options.FieldByName(option).SetBoolean(value);
    options.Post();
  }

  ClaimLoopPractice p;
  std::vector<std::int64_t> claims;
  bool built = false;
};

// ---------------------------------------------------------------------------
// 2310A

TEST_F(ClaimProviderLoopsTest, ReferringProviderWithNpiTaxonomyAndUpin) {
  AddOutsideProvider("REF1");
  EXPECT_EQ(Build("2310A", {{"Referring Provider", S("REF1")}}),
            (Segments{"NM1*DN*1*JONES*MARY*K***XX*1588667638", "PRV*RF*ZZ*207Q00000X",
                      "REF*EI*352222222", "REF*1G*U12345"}));
  EXPECT_EQ(p.LabelOf("PRV*RF*ZZ*207Q00000X"), "LOOP2310A  CH1 \f");
}

TEST_F(ClaimProviderLoopsTest, ReferringProviderNotFoundGivesNoLoop) {
  AddOutsideProvider("REF1");
  EXPECT_EQ(Build("2310A", {{"Referring Provider", S("NOONE")}}), Segments{});
  EXPECT_EQ(Build("2310A", {{"Referring Provider", S("")}}), Segments{});
}

// The referring provider of AddOutsideProvider as a value, without a
// carrier number of its own, for the carrier PAY01.
ReferringProvider OutsideProvider() {
  ReferringProvider provider;
  provider.identity = {"1", "Jones", "Mary", "K", "1588667638", "35-2222222", true};
  provider.extra_2 = "207Q00000X";
  provider.upin = "U12345";
  provider.license_number = "01-998877";
  return provider;
}

// The segments loops 2310A to 2310E write for `providers` of a claim of CH1,
// without a practice database.
Segments WrittenLoops(const BilledClaim& claim, const ClaimProviders& providers) {
  testing::ScratchFolder folder;
  TANSIFile file(folder.path());
  file.OpenMainFile();
  file.OpenStages();
  WriteClaimProviderLoops(file, claim, providers);
  file.CopyStage(Target::StageB);
  file.Close();
  return testing::WrittenSegments(folder.path() / kWorkingFileName);
}

struct ReferringCase {
  const char* name;
  std::function<void(ReferringProvider&, CarrierRecord&)> change;
  Segments expected;
};

TEST(ClaimProviderLoopsOfAValueTest, ReferringProviderCases) {
  const std::vector<ReferringCase> cases = {
      {"an organisation is named by its joined names",
       [](ReferringProvider& provider, CarrierRecord&) {
         provider.identity.entity_type = "2";
         provider.identity.first_name = "Clinic";
       },
       {"NM1*DN*2*JONESCLINIC*****XX*1588667638", "PRV*RF*ZZ*207Q00000X", "REF*EI*352222222",
        "REF*1G*U12345"}},
      {"without NPI the tax ID identifies, as SSN without the indicator",
       [](ReferringProvider& provider, CarrierRecord&) {
         provider.identity.npi.clear();
         provider.identity.employer_tax_id = false;
       },
       {"NM1*DN*1*JONES*MARY*K***34*352222222", "PRV*RF*ZZ*207Q00000X", "REF*1G*U12345"}},
      {"without any number the name ends the segment",
       [](ReferringProvider& provider, CarrierRecord&) {
         provider.identity.npi.clear();
         provider.identity.tax_id.clear();
       },
       {"NM1*DN*1*JONES*MARY*K", "PRV*RF*ZZ*207Q00000X", "REF*1G*U12345"}},
      {"a UPIN equal to the tax ID is not sent twice",
       [](ReferringProvider& provider, CarrierRecord&) { provider.upin = "352222222"; },
       {"NM1*DN*1*JONES*MARY*K***XX*1588667638", "PRV*RF*ZZ*207Q00000X",
        "REF*EI*352222222"}},
      {"a taxonomy code that does not end in a letter gives no PRV",
       [](ReferringProvider& provider, CarrierRecord&) { provider.extra_2 = "2070000001"; },
       {"NM1*DN*1*JONES*MARY*K***XX*1588667638", "REF*EI*352222222", "REF*1G*U12345"}},
      {"payer BS017 takes the license number as 0B",
       [](ReferringProvider&, CarrierRecord& carrier) { carrier.payer_number = "BS017"; },
       {"NM1*DN*1*JONES*MARY*K***XX*1588667638", "PRV*RF*ZZ*207Q00000X", "REF*EI*352222222",
        "REF*0B*01998877"}},
      {"payer 1421 takes the license number as 1G",
       [](ReferringProvider&, CarrierRecord& carrier) { carrier.payer_number = "1421"; },
       {"NM1*DN*1*JONES*MARY*K***XX*1588667638", "PRV*RF*ZZ*207Q00000X", "REF*EI*352222222",
        "REF*1G*01998877"}},
      {"an NPI-only carrier gets no REF",
       [](ReferringProvider&, CarrierRecord& carrier) {
         carrier.npi_only = true;
         carrier.marked_npi_only = true;
         carrier.practice_id = "NPI:";
       },
       {"NM1*DN*1*JONES*MARY*K***XX*1588667638", "PRV*RF*ZZ*207Q00000X"}},
  };
  for (const ReferringCase& c : cases) {
    SCOPED_TRACE(c.name);
    BilledClaim claim;
    claim.patient.chart = "CH1";
    claim.carrier.payer_number = "PAY01";
    ClaimProviders providers;
    providers.referring = OutsideProvider();
    c.change(*providers.referring, claim.carrier);
    EXPECT_EQ(WrittenLoops(claim, providers), c.expected);
  }
}

TEST_F(ClaimProviderLoopsTest, ReferringProviderNumberIsTheRowOfItsKind) {
  // DR1 is the practice's provider and, under the same code, a referring
  // provider; each has its own number with the carrier.
  AddOutsideProvider("DR1");
  AddNumber("DR1", "P", "PROV111", "1C");
  AddNumber("DR1", "R", "REF222", "1d");
  EXPECT_EQ(Build("2310A", {{"Referring Provider", S("DR1")}}).back(), "REF*1D*REF222");
}

TEST_F(ClaimProviderLoopsTest, ReferringProviderWithoutRowOfItsKindSendsTheUpin) {
  AddOutsideProvider("DR1");
  AddNumber("DR1", "P", "PROV111", "1C");
  EXPECT_EQ(Build("2310A", {{"Referring Provider", S("DR1")}}).back(), "REF*1G*U12345");
}

// ---------------------------------------------------------------------------
// 2310B

TEST_F(ClaimProviderLoopsTest, RenderingProviderOfAGroupPractice) {
  UpdateReceiver({{"GroupPractice", true}});
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Taxonomy_Code", S("207Q00000X")}});
  AddNumber("DR1", "P", "P-123", "1a");
  EXPECT_EQ(Build("2310B"), (Segments{"NM1*82*1*SMITH*JOHN*Q***XX*1234567893",
                                      "PRV*PE*ZZ*207Q00000X", "REF*EI*351234567",
                                      "REF*1B*P123"}));
}

TEST_F(ClaimProviderLoopsTest, RenderingProviderForAListedReceiverWithoutGroupPractice) {
  UpdateReceiver({{"GroupPractice", false}, {"Extra 1", S("00952")}});
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Taxonomy_Code", S("207Q00000X")}});
  AddNumber("DR1", "P", "P123", "1C");
  EXPECT_EQ(Build("2310B"), (Segments{"NM1*82*1*SMITH*JOHN*Q***XX*1234567893",
                                      "REF*EI*351234567", "REF*1C*P123"}));
}

TEST_F(ClaimProviderLoopsTest, NoRenderingProviderForOtherReceivers) {
  UpdateReceiver({{"GroupPractice", false}, {"Extra 1", S("00999")}});
  EXPECT_EQ(Build("2310B"), Segments{});
}

struct QualifierCase {
  const char* stored;
  const char* sent;
};

TEST_F(ClaimProviderLoopsTest, RenderingProviderQualifiersOfTheBillingLoopAreMapped) {
  UpdateReceiver({{"GroupPractice", true}});
  const std::vector<QualifierCase> cases = {{"1A", "1B"}, {"1J", "LU"}, {"B3", "N5"},
                                            {"BQ", "N5"}, {"FH", "LU"}, {"G5", "LU"},
                                            {"U3", "G2"}, {"1C", "1C"}, {"G2", "G2"}};
  int n = 0;
  for (const QualifierCase& c : cases) {
    SCOPED_TRACE(c.stored);
    char provider[8];
    std::snprintf(provider, sizeof provider, "P%02d", ++n);
    p.AddProvider(provider);
    AddNumber(provider, "P", "N" + std::to_string(n), c.stored);
    const std::int64_t case_number = p.AddCase("CH1", {{"Assigned Provider", S("DR1")}});
    p.AddLines(p.AddBillableClaim({{"Case Number", case_number}, {"Provider", std::string(provider)}}), 1);
  }
  ASSERT_TRUE(p.Build()) << Messages();
  Segments numbers;
  for (const std::string& segment : p.Segments({"2310B"})) {
    if (segment.starts_with("REF*") && !segment.starts_with("REF*EI")) numbers.push_back(segment);
  }
  Segments expected;
  n = 0;
  for (const QualifierCase& c : cases) {
    expected.push_back(std::string("REF*") + c.sent + "*N" + std::to_string(++n));
  }
  EXPECT_EQ(numbers, expected);
}

TEST_F(ClaimProviderLoopsTest, RenderingProviderOfAnNpiOnlyCarrierSendsItsNumberAsStored) {
  UpdateReceiver({{"GroupPractice", true}});
  MakeCarrierNpiOnly();
  AddNumber("DR1", "P", "P 77", "1c");
  AddNumber("DR1", "R", "R 88", "1G");
  EXPECT_EQ(Build("2310B"),
            (Segments{"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*1C*P 77"}));
}

TEST_F(ClaimProviderLoopsTest, RenderingProviderNpiOnlyMarkWithoutNpiPracticeId) {
  UpdateReceiver({{"GroupPractice", true}});
  UpdateCarrier({{"NPIONLY", true}, {"Practice ID Number", S("12345")}});
  AddNumber("DR1", "P", "P123", "1C");
  EXPECT_EQ(Build("2310B"), (Segments{"NM1*82*1*SMITH*JOHN*Q***XX*1234567893", "REF*1C*P123"}));
}

TEST_F(ClaimProviderLoopsTest, AWriteBackOfTheProviderNumberKeepsOtherKindsOfRows) {
  UpdateReceiver({{"GroupPractice", true}});
  SetOption("Auto_Calc_Blank_Pin_Qualifiers", true);
  UpdateCarrier({{"Type", S("Medicare")}});
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Medicare PIN", S("MPIN9")}});
  AddNumber("DR1", "R", "REF222", "1D");
  AddNumber("DR1", "P", "", "");
  EXPECT_EQ(Build("2310B").back(), "REF*1C*MPIN9");

  db::Table pins(p.connection());
  pins.SetTableName("qzpins");
  pins.Open();
  Segments rows;
  for (pins.First(); !pins.Eof(); pins.Next()) {
    rows.push_back(pins.FieldByName("Type").AsString() + " " +
                   pins.FieldByName("Pin Number").AsString() + " " +
                   pins.FieldByName("Pin_Qualifier").AsString());
  }
  EXPECT_EQ(rows, (Segments{"R REF222 1D", "P MPIN9 1C"}));
}

// ---------------------------------------------------------------------------
// 2310C and 2310D

TEST_F(ClaimProviderLoopsTest, PurchasingLaboratory) {
  AddFacility("LAB01");
  AddNumber("LAB01", "F", "LAB-9", "1c");
  EXPECT_EQ(Build("2310C", {}, {{"Facility", S("LAB01")}}),
            (Segments{"NM1*QB*2*REFERENCE LAB, INC.*****XX*1477556529", "REF*EI*353333333"}));
  EXPECT_EQ(p.Segments({"2310D"}),
            (Segments{"NM1*LI*2*REFERENCE LAB INC*****XX*1477556529", "N3*5 LAB WAY",
                      "N4*CARMEL*IN*46032", "REF*TJ*353333333", "REF*1C*LAB9"}));
}

TEST_F(ClaimProviderLoopsTest, NoFacilityNoLoops) {
  AddFacility("LAB01");
  EXPECT_EQ(Build("2310C", {}, {{"Facility", S("NONE1")}}), Segments{});
  EXPECT_EQ(p.Segments({"2310D"}), Segments{});
}

struct FacilityCase {
  const char* name;
  Fields facility;  // over AddFacility's defaults
  Fields case_fields;
  Segments purchased;  // 2310C
  Segments facility_loop;  // 2310D
};

TEST_F(ClaimProviderLoopsTest, FacilityKindsAndNumbers) {
  const Segments kLab = {"NM1*QB*2*REFERENCE LAB, INC.*****XX*1477556529", "REF*EI*353333333"};
  const std::vector<FacilityCase> cases = {
      {"a facility that does not purchase has no purchased service loop",
       {{"Type", S("Miscellaneous")}, {"Purchased_Services", false}},
       {},
       {},
       {"NM1*77*2*REFERENCE LAB INC*****XX*1477556529", "N3*5 LAB WAY", "N4*CARMEL*IN*46032",
        "REF*TJ*353333333"}},
      {"another kind with an entity code is named by the code",
       {{"Type", S("Hospital")}, {"Entity_ID_Code", S("tl")}},
       {},
       kLab,
       {"NM1*TL*2*REFERENCE LAB INC*****XX*1477556529", "N3*5 LAB WAY", "N4*CARMEL*IN*46032",
        "REF*TJ*353333333"}},
      {"another kind without entity code is a facility",
       {{"Type", S("Hospital")}, {"National Provider Identifier", S("")}, {"Zip Code", S("")}},
       {},
       {"NM1*QB*2*REFERENCE LAB, INC.*****24*353333333"},
       {"NM1*FA*2*REFERENCE LAB INC*****24*353333333", "N3*5 LAB WAY", "N4*CARMEL*IN"}},
      {"without a number of its own the case's care plan oversight number",
       {},
       {{"Care_Plan_Oversight_Number", S("CPO-1")}, {"Hospice_Number", S("H1")}},
       kLab,
       {"NM1*LI*2*REFERENCE LAB INC*****XX*1477556529", "N3*5 LAB WAY", "N4*CARMEL*IN*46032",
        "REF*TJ*353333333", "REF*LU*CPO1"}},
      {"else the case's hospice number",
       {},
       {{"Hospice_Number", S("H1")}},
       kLab,
       {"NM1*LI*2*REFERENCE LAB INC*****XX*1477556529", "N3*5 LAB WAY", "N4*CARMEL*IN*46032",
        "REF*TJ*353333333", "REF*LU*H1"}},
      {"a number equal to the tax ID is not sent twice",
       {},
       {{"Hospice_Number", S("353333333")}},
       kLab,
       {"NM1*LI*2*REFERENCE LAB INC*****XX*1477556529", "N3*5 LAB WAY", "N4*CARMEL*IN*46032",
        "REF*TJ*353333333"}},
  };
  int n = 0;
  for (const FacilityCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string code = "FAC" + std::to_string(++n);
    AddFacility(code, c.facility);
    EXPECT_EQ(Build("2310C", c.case_fields, {{"Facility", code}}), c.purchased);
    EXPECT_EQ(p.Segments({"2310D"}), c.facility_loop);
  }
}

TEST_F(ClaimProviderLoopsTest, FacilityNumberOfTheProvidersCarePlanOversight) {
  AddFacility("LAB01");
  p.Update("qzphy", "PRIMARY", {S("DR1")}, {{"Care_Plan_Oversight_Number", S("PCPO7")}});
  // A number that the carrier gave a provider of the same code is not the
  // facility's.
  AddNumber("LAB01", "P", "NOT-MINE", "1C");
  EXPECT_EQ(Build("2310D", {}, {{"Facility", S("LAB01")}}).back(), "REF*LU*PCPO7");
}

TEST_F(ClaimProviderLoopsTest, NpiOnlyCarrierGetsNoFacilityReferences) {
  MakeCarrierNpiOnly();
  AddFacility("LAB01");
  AddNumber("LAB01", "F", "LAB9", "1C");
  EXPECT_EQ(Build("2310C", {}, {{"Facility", S("LAB01")}}),
            (Segments{"NM1*QB*2*REFERENCE LAB, INC.*****XX*1477556529"}));
  EXPECT_EQ(p.Segments({"2310D"}),
            (Segments{"NM1*LI*2*REFERENCE LAB INC*****XX*1477556529", "N3*5 LAB WAY",
                      "N4*CARMEL*IN*46032"}));
}

// ---------------------------------------------------------------------------
// 2310E

TEST_F(ClaimProviderLoopsTest, SupervisingProvider) {
  AddOutsideProvider("SUP1", {{"Last Name", S("Sullivan")}, {"First Name", S("James")}});
  AddOutsideProvider("PCP1");
  EXPECT_EQ(Build("2310E", {{"Supervising Provider", S("SUP1")},
                            {"Primary Care Provider", S("PCP1")}}),
            (Segments{"NM1*DQ*1*SULLIVAN*JAMES*K***XX*1588667638", "REF*EI*352222222",
                      "REF*1G*U12345"}));
}

TEST_F(ClaimProviderLoopsTest, PrimaryCareProviderWhenNoSupervisingProviderIsNamed) {
  AddOutsideProvider("PCP1", {{"National Provider Identifier", S("")},
                              {"Federal Tax ID Indicator", false}});
  EXPECT_EQ(Build("2310E", {{"Primary Care Provider", S("PCP1")}}),
            (Segments{"NM1*DQ*1*JONES*MARY*K***34*352222222", "REF*1G*U12345"}));
}

TEST_F(ClaimProviderLoopsTest, ASupervisingProviderThatIsMissingGivesNoLoop) {
  AddOutsideProvider("PCP1");
  EXPECT_EQ(Build("2310E", {{"Supervising Provider", S("GONE")},
                            {"Primary Care Provider", S("PCP1")}}),
            Segments{});
}

TEST_F(ClaimProviderLoopsTest, SupervisingProviderReferences) {
  AddOutsideProvider("SUP1", {{"UPIN", S("35-2222222")}});
  EXPECT_EQ(Build("2310E", {{"Supervising Provider", S("SUP1")}}),
            (Segments{"NM1*DQ*1*JONES*MARY*K***XX*1588667638", "REF*EI*352222222"}));
  MakeCarrierNpiOnly();
  EXPECT_EQ(Build("2310E", {{"Supervising Provider", S("SUP1")}}),
            (Segments{"NM1*DQ*1*JONES*MARY*K***XX*1588667638"}));
}

// ---------------------------------------------------------------------------
// All of them

TEST_F(ClaimProviderLoopsTest, LoopsStandInTheirOrderBehindTheClaimSegments) {
  UpdateReceiver({{"GroupPractice", true}});
  AddOutsideProvider("REF1");
  AddOutsideProvider("SUP1");
  AddFacility("LAB01");
  Build("2310A",
        {{"Referring Provider", S("REF1")}, {"Supervising Provider", S("SUP1")}},
        {{"Facility", S("LAB01")}});
  Segments loops;
  for (const char* loop : {"2310A", "2310B", "2310C", "2310D", "2310E"}) {
    const Segments segments = p.Segments({loop});
    ASSERT_FALSE(segments.empty()) << loop;
    loops.push_back(segments.front().substr(0, 6));
  }
  EXPECT_EQ(loops, (Segments{"NM1*DN", "NM1*82", "NM1*QB", "NM1*LI", "NM1*DQ"}));
  // In the file: the claim's HI, then the provider loops, then the line.
  const Segments all = p.Segments({"2300", "2310A", "2310B", "2310C", "2310D", "2310E", "2400"});
  std::vector<std::string> order;
  for (const std::string& segment : all) {
    if (segment.starts_with("HI*") || segment.starts_with("NM1*") || segment.starts_with("LX*")) {
      order.push_back(segment.substr(0, 6));
    }
  }
  EXPECT_EQ(order, (Segments{"HI*BK:", "NM1*DN", "NM1*82", "NM1*QB", "NM1*LI", "NM1*DQ",
                             "LX*1"}));
}

}  // namespace
}  // namespace emc::x12
