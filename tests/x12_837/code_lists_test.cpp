// The claim file check's code lists, on single-fault copies of a sound file
// that holds every segment the program writes: each identifier element
// with a code its list does not hold is found and named with its value,
// as is a missing REF*87, an empty segment and a transaction set of more
// than 5,000 claims.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/x12_837/check_fault_text.h"
#include "x12_837/claim_file_check.h"
#include "x12_837/code_lists.h"

namespace emc::x12 {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The segments of a set from BHT on, without SE: a billing provider with a
// pay-to provider; a subscriber's claim with every claim-level segment,
// every provider loop, another payer's adjudication and a line with every
// line-level segment; and a dependant's claim.
const std::vector<std::string> kSetSegments = {
    "BHT*0019*00*71*20240305*1030*CH",
    "REF*87*004010X098A1",
    // 1000A, 1000B.
    "NM1*41*2*FAMILY CARE*****46*SUB123",
    "PER*IC*JANE DOE*TE*3175550101",
    "NM1*40*2*INDIANA ADMINASTAR*****46*PAY01",
    // 2000A, 2010AA, 2010AB.
    "HL*1**20*1",
    "PRV*BI*ZZ*207Q00000X",
    "NM1*85*1*SMITH*JOHN*Q***XX*1234567893",
    "N3*2 OAK AVE",
    "N4*CARMEL*IN*46032",
    "REF*EI*351234567",
    "NM1*87*2*FAMILY CARE*****XX*1234567893",
    "N3*2 OAK AVE",
    "N4*CARMEL*IN*46032",
    "REF*1D*MCD123",
    // 2000B, 2010BA, 2010BB, 2010BC.
    "HL*2*1*22*0",
    "SBR*S*18*GRP1**47****CI",
    "PAT*****D8*20240101***Y",
    "NM1*IL*1*DOE*ANN****MI*123456789A",
    "N3*1 ELM ST",
    "N4*INDIANAPOLIS*IN*46204",
    "DMG*D8*19600402*F",
    "REF*Y4*PC1",
    "NM1*PR*2*CARRIER ONE*****PI*PAY01",
    "N3*PO BOX 1",
    "N4*TOPEKA*KS*66601",
    "REF*FY*S1",
    "NM1*QD*1*ROE*RICHARD",
    "N3*9 PINE RD",
    "N4*FISHERS*IN*46038",
    // 2300 with every claim-level segment the program writes.
    "CLM*CH1-1*100***11::1*Y*A*Y*Y*B*AA:::IN*01********7",
    "DTP*431*D8*20240301",
    "DTP*439*D8*20240301",
    "PWK*OZ*BM***AC*A1",
    "CN1*09*125.5",
    "AMT*F5*10",
    "AMT*NE*15.5",
    "REF*4N*3",
    "REF*G1*PA1234",
    "K3*SEE ATTACHED",
    "NTE*ADD*FOLLOW UP",
    "CR1*LB*180*X*A*DH*12",
    "CR2********F****Y",
    "CRC*07*N*01*02",
    "CRC*E1*Y*L1*L2",
    "CRC*75*Y*IH",
    "CRC*ZZ*N*NU",
    "HI*BK:4019*BF:25000*BF:V700",
    // 2305.
    "CR7*PT*3*10",
    "HSD*VS*2*WK*1*35*1*A*D",
    // 2310A to 2310E.
    "NM1*DN*1*WELBY*MARCUS****XX*1234567893",
    "PRV*RF*ZZ*207Q00000X",
    "REF*1G*A12345",
    "NM1*82*1*SMITH*JOHN****XX*1234567893",
    "PRV*PE*ZZ*207Q00000X",
    "REF*1C*12345",
    "NM1*QB*2*REFERENCE LAB*****XX*1111111112",
    "REF*EI*351234568",
    "NM1*FA*2*METHODIST OUTPATIENT*****XX*1111111112",
    "N3*1801 N SENATE BLVD",
    "N4*INDIANAPOLIS*IN*46202",
    "REF*LU*CPO1",
    "NM1*DQ*1*SUPER*VISOR****XX*1234567893",
    "REF*1G*B1",
    // 2320, 2330A, 2330B.
    "SBR*P*01*POL2******MB",
    "CAS*PR*1*0",
    "AMT*D*60",
    "AMT*B6*80",
    "DMG*D8*19600402*F",
    "OI***Y*B**Y",
    "NM1*IL*1*DOE*ANN****MI*987654321",
    "N3*1 ELM ST",
    "N4*INDIANAPOLIS*IN*46204",
    "NM1*PR*2*MEDICARE*****PI*00630",
    "DTP*573*D8*20240320",
    "REF*FY*S2",
    // 2400, 2410, 2420A, 2420B, 2430.
    "LX*1",
    "SV1*HC:99213:25*100*UN*1*11**1:2**Y**Y*Y",
    "CRC*70*N*65",
    "DTP*472*RD8*20240305-20240306",
    "MEA*TR*R1*12.5",
    "CN1*02*100",
    "REF*6R*101",
    "AMT*AAE*80",
    "K3*SEE ATTACHED",
    "NTE*ADD*SEEN",
    "PS1*ID1*100",
    "LIN**N4*12345678901",
    "CTP***1.5*2*UN",
    "REF*XZ*RX1",
    "NM1*82*1*JONES*AMY****XX*1098765430",
    "PRV*PE*ZZ*207Q00000X",
    "REF*0B*LIC1",
    "NM1*QB*2******XX*1111111112",
    "REF*EI*351234568",
    "SVD*00630*60*HC:99213:25**1",
    "CAS*CO*42*40",
    "DTP*573*D8*20240320",
    // A dependant's claim: 2000B, 2010BA, 2010BB, 2000C, 2010CA, 2300, 2400.
    "HL*3*1*22*1",
    "SBR*P**GRP1******CI",
    "NM1*IL*1*DOE*JOHN****MI*123456789A",
    "NM1*PR*2*CARRIER ONE*****PI*PAY01",
    "HL*4*3*23*0",
    "PAT*19",
    "NM1*QC*1*DOE*JIM",
    "N3*1 ELM ST",
    "N4*INDIANAPOLIS*IN*46204",
    "DMG*D8*20100101*M",
    "REF*SY*123456789",
    "CLM*CH2-1*80***11::1*Y*A*Y*Y*C",
    "HI*BK:4659",
    "LX*1",
    "SV1*HC:99212*80*UN*1***1",
    "DTP*472*D8*20240301",
};

// The sent form of a file of one group of `sets` sets of `segments`, with
// its counts and control numbers right.
std::string SentFile(const std::vector<std::string>& segments, int sets = 1) {
  std::string text =
      "ISA*00*          *00*          *ZZ*SENDER1        *ZZ*RECEIVER1      *240305*1030*U*"
      "00401*000000007*1*P*:~GS*HC*APPSEND*APPRECV*20240305*1030*71*X*004010X098A1~";
  for (int set = 1; set <= sets; ++set) {
    const std::string control = "000" + std::to_string(set);
    text += "ST*837*" + control + "~";
    for (const std::string& segment : segments) text += segment + "~";
    text += "SE*" + std::to_string(segments.size() + 2) + "*" + control + "~";
  }
  return text + "GE*" + std::to_string(sets) + "*71~IEA*1*000000007~";
}

TEST(ClaimFileCodesTest, TheSoundFileHasNoFinding) {
  EXPECT_THAT(Check837(SentFile(kSetSegments)), IsEmpty()) << Joined(Check837(SentFile(kSetSegments)));
}

struct Fault {
  const char* element;
  std::string from;  // the first text of the sound file that this replaces
  std::string to;
  std::string finding;  // the line that names it
};

TEST(ClaimFileCodesTest, FindsEveryCodeNotOfItsList) {
  const std::vector<Fault> faults = {
      // Interchange, group, transaction set.
      {"ISA01", "ISA*00*", "ISA*02*",
       "(ISA): ISA01 \"02\" is not an authorization information qualifier (00 or 03)"},
      {"ISA05", "*ZZ*SENDER1", "*99*SENDER1", "ISA05 \"99\" is not an interchange ID qualifier"},
      {"ISA14", "*000000007*1*P", "*000000007*2*P",
       "ISA14 \"2\" is not an acknowledgment request code (0 or 1)"},
      {"ISA15", "*1*P*:", "*1*X*:", "ISA15 \"X\" is not a usage indicator (P production, T test)"},
      {"GS01", "GS*HC*", "GS*HP*", "(GS): GS01 must be \"HC\", not \"HP\""},
      {"GS07", "*71*X*", "*71*T*", "GS07 must be \"X\", not \"T\""},
      {"ST01", "ST*837*", "ST*835*", "(ST): ST01 must be \"837\", not \"835\""},
      {"BHT02", "BHT*0019*00*", "BHT*0019*99*",
       "(BHT): BHT02 \"99\" is not a transaction set purpose code (00 or 18)"},
      {"BHT06", "*1030*CH~", "*1030*XX~", "BHT06 \"XX\" is not a claim or encounter identifier"},
      {"REF02 of REF*87", "REF*87*004010X098A1", "REF*87*004010X097A1",
       "(REF): REF02 \"004010X097A1\" is not a transmission type code (004010X098A1 or "
       "004010X098DA1)"},
      // Names and contacts.
      {"NM101", "NM1*FA*2*METHODIST", "NM1*XX*2*METHODIST", "not allowed here \"NM1*XX*2*METHODIST"},
      {"NM102 of a person or organization", "NM1*41*2*", "NM1*41*3*",
       "(NM1, loop 1000A): NM102 \"3\" is not an entity type qualifier (1 person, 2 organization)"},
      {"NM102 of the patient", "NM1*QC*1*", "NM1*QC*2*",
       "(NM1, loop 2010CA): NM102 must be \"1\", not \"2\""},
      {"NM102 of the payer", "NM1*PR*2*CARRIER", "NM1*PR*1*CARRIER",
       "(NM1, loop 2010BB): NM102 must be \"2\", not \"1\""},
      {"NM108 of the submitter", "*****46*SUB123", "*****XX*SUB123",
       "(NM1, loop 1000A): NM108 must be \"46\", not \"XX\""},
      {"NM108 of the subscriber", "****MI*123456789A", "****XX*123456789A",
       "(NM1, loop 2010BA): NM108 \"XX\" is not a member identification qualifier (MI or ZZ)"},
      {"NM108 of the payer", "*****PI*PAY01~N3", "*****MI*PAY01~N3",
       "(NM1, loop 2010BB): NM108 \"MI\" is not a payer identification qualifier (PI or XV)"},
      {"NM108 of a provider", "NM1*82*1*SMITH*JOHN****XX", "NM1*82*1*SMITH*JOHN****ZZ",
       "(NM1, loop 2310B, claim CH1-1): NM108 \"ZZ\" is not a provider identification qualifier "
       "(24, 34 or XX)"},
      {"PER01", "PER*IC*", "PER*BL*", "(PER, loop 1000A): PER01 must be \"IC\", not \"BL\""},
      {"PER03", "*JANE DOE*TE*", "*JANE DOE*XX*",
       "(PER, loop 1000A): PER03 \"XX\" is not a communication number qualifier (ED, EM, FX or "
       "TE)"},
      {"N402 of the billing provider", "N4*CARMEL*IN*", "N4*CARMEL*XX*",
       "(N4, loop 2010AA): N402 \"XX\" is not a state or province code"},
      {"N402 of the patient", "N4*INDIANAPOLIS*IN*46204~DMG*D8*2010", "N4*INDIANAPOLIS*ZZ*46204~DMG*D8*2010",
       "(N4, loop 2010CA): N402 \"ZZ\" is not a state or province code"},
      {"PRV01", "PRV*BI*", "PRV*PE*", "(PRV, loop 2000A): PRV01 \"PE\" is not a billing provider code (BI or PT)"},
      {"PRV02", "PRV*BI*ZZ", "PRV*BI*XY", "(PRV, loop 2000A): PRV02 must be \"ZZ\", not \"XY\""},
      {"PRV01 of the referring provider", "PRV*RF*", "PRV*PE*",
       "(PRV, loop 2310A, claim CH1-1): PRV01 must be \"RF\", not \"PE\""},
      // Subscribers and patients.
      {"SBR01", "SBR*S*18*", "SBR*Q*18*",
       "(SBR, loop 2000B): SBR01 \"Q\" is not a payer responsibility code (P, S or T)"},
      {"SBR02 of the subscriber", "SBR*S*18*", "SBR*S*01*",
       "(SBR, loop 2000B): SBR02 must be \"18\", not \"01\""},
      {"SBR05 of the subscriber", "**47****CI", "**99****CI",
       "(SBR, loop 2000B): SBR05 \"99\" is not an insurance type code of a Medicare secondary "
       "claim"},
      {"SBR09", "GRP1**47****CI", "GRP1**47****XX",
       "(SBR, loop 2000B): SBR09 \"XX\" is not a claim filing indicator code"},
      {"SBR02 of the other subscriber", "SBR*P*01*POL2", "SBR*P*09*POL2",
       "(SBR, loop 2320, claim CH1-1): SBR02 \"09\" is not an individual relationship code"},
      {"SBR09 of the other subscriber", "POL2******MB", "POL2******MP",
       "(SBR, loop 2320, claim CH1-1): SBR09 \"MP\" is not a claim filing indicator code"},
      {"PAT01", "PAT*19", "PAT*18",
       "(PAT, loop 2000C): PAT01 \"18\" is not a relationship code of a patient who is not the "
       "subscriber"},
      {"PAT05", "PAT*****D8*", "PAT*****D6*", "(PAT, loop 2000B): PAT05 must be \"D8\", not \"D6\""},
      {"PAT09", "***Y~NM1*IL", "***N~NM1*IL", "(PAT, loop 2000B): PAT09 must be \"Y\", not \"N\""},
      {"DMG01", "DMG*D8*19600402", "DMG*DT*19600402",
       "(DMG, loop 2010BA): DMG01 must be \"D8\", not \"DT\""},
      {"DMG03", "DMG*D8*20100101*M", "DMG*D8*20100101*X",
       "(DMG, loop 2010CA): DMG03 \"X\" is not a gender code (F, M or U)"},
      // References.
      {"REF01 of the billing provider", "REF*EI*351234567", "REF*XX*351234567",
       "(REF, loop 2010AA): REF01 \"XX\" is not a billing provider reference qualifier"},
      {"REF01 of the pay-to provider", "REF*1D*MCD123", "REF*ST*MCD123",
       "(REF, loop 2010AB): REF01 \"ST\" is not a pay-to provider reference qualifier"},
      {"REF01 of the subscriber", "REF*Y4*PC1", "REF*EI*PC1",
       "(REF, loop 2010BA): REF01 \"EI\" is not a reference qualifier of an insured or patient"},
      {"REF01 of the payer", "REF*FY*S1", "REF*EI*S1",
       "(REF, loop 2010BB): REF01 \"EI\" is not a payer reference qualifier (2U, FY, NF or TJ)"},
      {"REF01 of the patient", "REF*SY*123456789", "REF*EI*123456789",
       "(REF, loop 2010CA): REF01 \"EI\" is not a reference qualifier of an insured or patient"},
      {"REF01 of the claim", "REF*G1*PA1234", "REF*6R*PA1234",
       "(REF, loop 2300, claim CH1-1): REF01 \"6R\" is not a claim reference qualifier"},
      {"REF02 of REF*4N", "REF*4N*3", "REF*4N*9",
       "(REF, loop 2300, claim CH1-1): REF02 \"9\" is not a service authorization exception code"},
      {"REF01 of the referring provider", "REF*1G*A12345", "REF*1J*A12345",
       "(REF, loop 2310A, claim CH1-1): REF01 \"1J\" is not a provider reference qualifier"},
      {"REF01 of the rendering provider", "REF*1C*12345", "REF*U3*12345",
       "(REF, loop 2310B, claim CH1-1): REF01 \"U3\" is not a provider reference qualifier"},
      {"REF01 of the purchased service provider", "REF*EI*351234568~NM1*FA",
       "REF*TJ*351234568~NM1*FA",
       "(REF, loop 2310C, claim CH1-1): REF01 \"TJ\" is not a purchased service provider "
       "reference qualifier"},
      {"REF01 of the service facility", "REF*LU*CPO1", "REF*EI*CPO1",
       "(REF, loop 2310D, claim CH1-1): REF01 \"EI\" is not a service facility reference "
       "qualifier"},
      {"REF01 of the supervising provider", "REF*1G*B1", "REF*TJ*B1",
       "(REF, loop 2310E, claim CH1-1): REF01 \"TJ\" is not a provider reference qualifier"},
      {"REF01 of the other payer", "REF*FY*S2", "REF*EI*S2",
       "(REF, loop 2330B, claim CH1-1): REF01 \"EI\" is not a reference qualifier of the other "
       "payer"},
      {"REF01 of the line", "REF*6R*101", "REF*G2*101",
       "(REF, loop 2400, claim CH1-1): REF01 \"G2\" is not a service line reference qualifier"},
      {"REF01 of the prescription", "REF*XZ*RX1", "REF*XY*RX1",
       "(REF, loop 2410, claim CH1-1): REF01 must be \"XZ\", not \"XY\""},
      {"REF01 of the line's rendering provider", "REF*0B*LIC1", "REF*TJ*LIC1",
       "(REF, loop 2420A, claim CH1-1): REF01 \"TJ\" is not a provider reference qualifier"},
      // The claim.
      {"CLM05-1", "*100***11::1*", "*100***ZZ::1*",
       "(CLM, loop 2300, claim CH1-1): CLM05-1 \"ZZ\" is not a place of service code"},
      {"CLM05-3", "*100***11::1*", "*100***11::5*",
       "CLM05-3 \"5\" is not a claim frequency code (1, 6, 7 or 8)"},
      {"CLM06", "11::1*Y*A*Y*Y*B", "11::1*X*A*Y*Y*B",
       "CLM06 \"X\" is not a provider signature indicator (Y or N)"},
      {"CLM07", "11::1*Y*A*Y*Y*B", "11::1*Y*X*Y*Y*B",
       "CLM07 \"X\" is not a Medicare assignment code (A, B, C or P)"},
      {"CLM08", "11::1*Y*A*Y*Y*B", "11::1*Y*A*X*Y*B",
       "CLM08 \"X\" is not a benefits assignment indicator (Y or N)"},
      {"CLM09", "11::1*Y*A*Y*Y*B", "11::1*Y*A*Y*X*B",
       "CLM09 \"X\" is not a release of information code (A, I, M, N, O or Y)"},
      {"CLM10", "11::1*Y*A*Y*Y*B", "11::1*Y*A*Y*Y*X",
       "CLM10 \"X\" is not a patient signature source code (B, C, M, P or S)"},
      {"CLM11-1", "*AA:::IN*", "*XX:::IN*", "CLM11-1 \"XX\" is not a related causes code (AA, AP, EM or OA)"},
      {"CLM11-4", "*AA:::IN*", "*AA:::XX*", "CLM11-4 \"XX\" is not a state or province code of the accident"},
      {"CLM12", "IN*01*", "IN*04*", "CLM12 \"04\" is not a special program code"},
      {"CLM20", "********7~", "********12~", "CLM20 \"12\" is not a delay reason code"},
      // Dates.
      {"DTP01 of the claim", "DTP*431*", "DTP*472*",
       "(DTP, loop 2300, claim CH1-1): DTP01 \"472\" is not a claim date qualifier"},
      {"DTP02 of the claim", "DTP*431*D8", "DTP*431*DT",
       "(DTP, loop 2300, claim CH1-1): DTP02 must be \"D8\", not \"DT\""},
      {"DTP02 of the accident", "DTP*439*D8", "DTP*439*RD8",
       "DTP02 \"RD8\" is not a date format qualifier (D8 or DT)"},
      {"DTP02 of another line date", "DTP*472*RD8", "DTP*431*RD8",
       "(DTP, loop 2400, claim CH1-1): DTP02 must be \"D8\", not \"RD8\""},
      {"DTP02 of the line", "DTP*472*RD8", "DTP*472*DT",
       "(DTP, loop 2400, claim CH1-1): DTP02 \"DT\" is not a date format qualifier (D8 or RD8)"},
      {"DTP01 of the adjudication", "DTP*573*D8*20240320~REF*FY", "DTP*472*D8*20240320~REF*FY",
       "(DTP, loop 2330B, claim CH1-1): DTP01 must be \"573\", not \"472\""},
      // Claim supplements, amounts and notes.
      {"PWK01", "PWK*OZ*", "PWK*ZZ*", "PWK01 \"ZZ\" is not an attachment report type code"},
      {"PWK02", "PWK*OZ*BM*", "PWK*OZ*XX*",
       "PWK02 \"XX\" is not an attachment transmission code (AA, BM, EL, EM or FX)"},
      {"PWK05", "***AC*A1", "***XX*A1", "PWK05 must be \"AC\", not \"XX\""},
      {"CN101 of the claim", "CN1*09*", "CN1*01*", "(CN1, loop 2300, claim CH1-1): CN101 \"01\" is not a contract type code"},
      {"CN101 of the line", "CN1*02*100", "CN1*07*100", "(CN1, loop 2400, claim CH1-1): CN101 \"07\" is not a contract type code"},
      {"AMT01 of the claim", "AMT*F5*10", "AMT*D*10",
       "(AMT, loop 2300, claim CH1-1): AMT01 \"D\" is not a claim amount qualifier (MA, F5 or NE)"},
      {"AMT01 of the other payer", "AMT*B6*80", "AMT*NE*80",
       "(AMT, loop 2320, claim CH1-1): AMT01 \"NE\" is not an amount qualifier of the other payer"},
      {"AMT01 of the line", "AMT*AAE*80", "AMT*B6*80",
       "(AMT, loop 2400, claim CH1-1): AMT01 \"B6\" is not a service line amount qualifier (T, AAE or "
       "F4)"},
      {"NTE01 of the claim", "NTE*ADD*FOLLOW", "NTE*XYZ*FOLLOW",
       "(NTE, loop 2300, claim CH1-1): NTE01 \"XYZ\" is not a claim note reference code"},
      {"NTE01 of the line", "NTE*ADD*SEEN", "NTE*CER*SEEN",
       "(NTE, loop 2400, claim CH1-1): NTE01 \"CER\" is not a line note reference code (ADD, DCP, "
       "PMT or TPO)"},
      // Ambulance, spinal manipulation and conditions.
      {"CR101", "CR1*LB*", "CR1*KG*", "CR101 must be \"LB\", not \"KG\""},
      {"CR103", "*180*X*A*", "*180*Z*A*", "CR103 \"Z\" is not an ambulance transport code (I, R, T or X)"},
      {"CR104", "*180*X*A*", "*180*X*Z*",
       "CR104 \"Z\" is not an ambulance transport reason code (A, B, C, D or E)"},
      {"CR105", "*A*DH*12", "*A*MI*12", "CR105 must be \"DH\", not \"MI\""},
      {"CR208", "********F****Y", "********Z****Y", "CR208 \"Z\" is not a patient condition code"},
      {"CR212", "********F****Y", "********F****X", "CR212 \"X\" is not a yes or no condition (Y or N)"},
      {"CRC01 of the claim", "CRC*07*N*01*02", "CRC*70*N*01*02",
       "(CRC, loop 2300, claim CH1-1): CRC01 \"70\" is not a claim condition category"},
      {"CRC02", "CRC*07*N*", "CRC*07*X*",
       "CRC02 \"X\" is not a certification condition indicator (Y or N)"},
      {"CRC03 of an ambulance", "CRC*07*N*01*02", "CRC*07*N*01*10",
       "CRC04 \"10\" is not an ambulance certification condition code"},
      {"CRC03 of vision", "CRC*E1*Y*L1", "CRC*E1*Y*L9", "CRC03 \"L9\" is not a vision condition code"},
      {"CRC02 of homebound", "CRC*75*Y*", "CRC*75*N*", "CRC02 must be \"Y\", not \"N\""},
      {"CRC03 of homebound", "CRC*75*Y*IH", "CRC*75*Y*XX", "CRC03 must be \"IH\", not \"XX\""},
      {"CRC03 of an EPSDT referral", "CRC*ZZ*N*NU", "CRC*ZZ*N*XX",
       "CRC03 \"XX\" is not an EPSDT referral code (AV, NU, S2 or ST)"},
      {"CRC03 of hospice", "CRC*70*N*65", "CRC*70*N*66",
       "(CRC, loop 2400, claim CH1-1): CRC03 must be \"65\", not \"66\""},
      {"CRC01 of the line", "CRC*70*N*65", "CRC*75*Y*IH",
       "(CRC, loop 2400, claim CH1-1): CRC01 \"75\" is not a service line condition category (07, 70, "
       "09 or 11)"},
      // Diagnoses and home health.
      {"HI01-1", "HI*BK:4019", "HI*BF:4019", "HI01-1 must be \"BK\", not \"BF\""},
      {"HI02-1", "*BF:25000*", "*BK:25000*", "HI02-1 must be \"BF\", not \"BK\""},
      {"HI03-1", "*BF:V700", "*DR:V700", "HI03-1 must be \"BF\", not \"DR\""},
      {"CR701", "CR7*PT*", "CR7*XX*", "CR701 \"XX\" is not a discipline type code"},
      {"HSD01", "HSD*VS*", "HSD*XX*", "HSD01 must be \"VS\", not \"XX\""},
      {"HSD03", "*2*WK*1*", "*2*YR*1*", "HSD03 \"YR\" is not a frequency period code (DA, MO, Q1 or WK)"},
      {"HSD05", "*1*35*1*", "*1*34*1*", "(HSD, loop 2305, claim CH1-1): HSD05 \"34\" is not a visit duration unit (7 or 35)"},
      {"HSD07", "*1*A*D", "*1*Q*D", "HSD07 \"Q\" is not a calendar pattern code"},
      {"HSD08", "*1*A*D", "*1*A*Z", "HSD08 \"Z\" is not a delivery pattern time code (D, E or F)"},
      // Other payers.
      {"CAS01 of the claim", "CAS*PR*1*0", "CAS*XX*1*0",
       "(CAS, loop 2320, claim CH1-1): CAS01 \"XX\" is not a claim adjustment group code (CO, CR, OA, "
       "PI or PR)"},
      {"CAS01 of the line", "CAS*CO*42*40", "CAS*ZZ*42*40",
       "(CAS, loop 2430, claim CH1-1): CAS01 \"ZZ\" is not a claim adjustment group code"},
      {"OI03", "OI***Y*", "OI***X*", "OI03 \"X\" is not a benefits assignment indicator (Y or N)"},
      {"OI04", "OI***Y*B", "OI***Y*X", "OI04 \"X\" is not a patient signature source code"},
      {"OI06", "*B**Y~NM1*IL", "*B**X~NM1*IL", "OI06 \"X\" is not a release of information code"},
      // Service lines.
      {"SV101-1", "SV1*HC:99213", "SV1*XX:99213",
       "(SV1, loop 2400, claim CH1-1): SV101-1 \"XX\" is not a procedure code qualifier (HC, IV, N4 "
       "or ZZ)"},
      {"SV103", "*100*UN*1*11", "*100*DA*1*11", "SV103 \"DA\" is not a unit of the service (F2, MJ or UN)"},
      {"SV105", "*UN*1*11**", "*UN*1*ZZ**", "SV105 \"ZZ\" is not a place of service code"},
      {"SV107-2", "**1:2**Y", "**1:9**Y", "SV107-2 \"9\" is not a diagnosis pointer (1 to 8)"},
      {"SV109", "**1:2**Y**Y*Y", "**1:2**N**Y*Y", "SV109 must be \"Y\", not \"N\""},
      {"SV111", "**1:2**Y**Y*Y", "**1:2**Y**N*Y", "SV111 must be \"Y\", not \"N\""},
      {"SV112", "**1:2**Y**Y*Y", "**1:2**Y**Y*N", "SV112 must be \"Y\", not \"N\""},
      {"MEA01", "MEA*TR*", "MEA*XX*", "MEA01 \"XX\" is not a measurement reference code (OG or TR)"},
      {"MEA02", "MEA*TR*R1*", "MEA*TR*R9*", "MEA02 \"R9\" is not a measurement qualifier"},
      {"LIN02", "LIN**N4*", "LIN**N5*", "LIN02 must be \"N4\", not \"N5\""},
      {"CTP05-1", "*1.5*2*UN", "*1.5*2*XX", "CTP05-1 \"XX\" is not a drug unit code (F2, GR, ML or UN)"},
      {"SVD03-1", "*60*HC:99213", "*60*N4:99213",
       "(SVD, loop 2430, claim CH1-1): SVD03-1 \"N4\" is not a procedure code qualifier (HC, IV or "
       "ZZ)"},
  };
  const std::string sound = SentFile(kSetSegments);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.element);
    const std::vector<std::string> findings = Check837(Replaced(sound, fault.from, fault.to));
    EXPECT_THAT(Joined(findings), HasSubstr(fault.finding));
  }
}

TEST(ClaimFileCodesTest, FindsTheStructureATranslatorRejects) {
  const std::string sound = SentFile(kSetSegments);
  EXPECT_THAT(Joined(Check837(Replaced(sound, "REF*87*004010X098A1~", ""))),
              HasSubstr("(header): the loop has no REF*87"));
  EXPECT_THAT(Joined(Check837(Replaced(sound, "REF*6R*101~", "REF*6R*101~~"))),
              HasSubstr("after segment 86: an empty segment (\"~~\")"));
  EXPECT_THAT(Joined(Check837(Replaced(sound, "REF*6R*101~", "REF*6R*101~\r\n~"))),
              HasSubstr("an empty segment"));
  // Line breaks between segments are no segments.
  std::string with_breaks = sound;
  for (std::size_t at = 0; (at = with_breaks.find('~', at)) != std::string::npos; at += 3) {
    with_breaks.insert(at + 1, "\r\n");
  }
  EXPECT_THAT(Check837(with_breaks), IsEmpty());
}

// A set of `claims` claims of one line each, each of a subscriber of its
// own.
std::vector<std::string> SetOfClaims(int claims) {
  std::vector<std::string> segments(kSetSegments.begin(), kSetSegments.begin() + 15);
  for (int claim = 1; claim <= claims; ++claim) {
    segments.insert(segments.end(),
                    {"HL*" + std::to_string(claim + 1) + "*1*22*0", "SBR*P*18*GRP1******CI",
                     "NM1*IL*1*DOE*ANN****MI*123456789A", "N3*1 ELM ST", "N4*INDIANAPOLIS*IN*46204",
                     "DMG*D8*19600402*F", "NM1*PR*2*CARRIER ONE*****PI*PAY01",
                     "CLM*CH1-" + std::to_string(claim) + "*80***11::1*Y*A*Y*Y*C", "HI*BK:4659",
                     "LX*1", "SV1*HC:99212*80*UN*1***1", "DTP*472*D8*20240301"});
  }
  return segments;
}

TEST(ClaimFileCodesTest, ASetHoldsAtMostFiveThousandClaims) {
  const std::string at_limit = Joined(Check837(SentFile(SetOfClaims(5000))));
  EXPECT_THAT(at_limit, IsEmpty()) << at_limit.substr(0, 2000);
  EXPECT_THAT(Joined(Check837(SentFile(SetOfClaims(5001)))),
              HasSubstr("(CLM, loop 2300, claim CH1-5001): claim 5001 of its transaction set, "
                        "which may hold at most 5000 claims"));
  // Each set of a group counts its own.
  EXPECT_THAT(Joined(Check837(SentFile(SetOfClaims(3000), 2))),
              ::testing::Not(HasSubstr("of its transaction set")));
}

TEST(ClaimFileCodesTest, EveryRowNamesItsElementsSourceAndCodes) {
  for (const CodeList& list : CodeLists()) {
    SCOPED_TRACE(std::string(list.elements));
    EXPECT_FALSE(list.elements.empty());
    EXPECT_FALSE(list.meaning.empty());
    EXPECT_FALSE(list.source.empty());
    EXPECT_FALSE(list.codes.empty());
  }
}

}  // namespace
}  // namespace emc::x12
