// The claim file check on hand-made files: a sound file in
// both forms gives no finding, and every fault planted in it is found and
// named.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/x12_837/check_fault_text.h"
#include "x12_837/claim_file_check.h"

namespace emc::x12 {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A sound file: one billing provider; a subscriber with a claim of two
// lines (provider, facility, other payer, drug, line providers and line
// adjudication included) and a subscriber with a dependant's claim.
const std::vector<std::string> kSoundFile = {
    "ISA*00*          *00*          *ZZ*SENDER1        *ZZ*RECEIVER1      *240305*1030*U*00401*"
    "000000007*1*P*:",
    "GS*HC*APPSEND*APPRECV*20240305*1030*71*X*004010X098A1",
    "ST*837*0001",
    "BHT*0019*00*71*20240305*1030*CH",
    "REF*87*004010X098A1",
    "NM1*41*2*FAMILY CARE*****46*SUB123",
    "PER*IC*JANE DOE*TE*3175550101",
    "NM1*40*2*INDIANA ADMINASTAR*****46*PAY01",
    "HL*1**20*1",
    "NM1*85*1*SMITH*JOHN*Q***XX*1234567893",
    "N3*2 OAK AVE",
    "N4*CARMEL*IN*46032",
    "REF*EI*351234567",
    "HL*2*1*22*0",
    "SBR*P*18*GRP1******CI",
    "NM1*IL*1*DOE*ANN****MI*123456789A",
    "N3*1 ELM ST",
    "N4*INDIANAPOLIS*IN*46204",
    "DMG*D8*19600402*F",
    "NM1*PR*2*CARRIER ONE*****PI*PAY01",
    "CLM*CH1-1*150***11::1*Y*A*Y*Y*C",
    "DTP*431*D8*20240301",
    "REF*G1*PA1234",
    "NTE*ADD*FOLLOW UP",
    "HI*BK:25000*BF:4019",
    "NM1*82*1*SMITH*JOHN*Q***XX*1234567893",
    "PRV*PE*ZZ*207Q00000X",
    "NM1*FA*2*METHODIST OUTPATIENT*****XX*1111111112",
    "N3*1801 N SENATE BLVD",
    "N4*INDIANAPOLIS*IN*46202",
    "SBR*S*18*GRP2******MB",
    "CAS*PR*1*50",
    "AMT*D*60",
    "DMG*D8*19600402*F",
    "OI***Y*C**Y",
    "NM1*IL*1*DOE*ANN****MI*987654321",
    "NM1*PR*2*MEDICARE*****PI*00630",
    "LX*1",
    "SV1*HC:99213:25*100*UN*1***1:2",
    "DTP*472*D8*20240305",
    "REF*6R*101",
    "K3*SEE ATTACHED",
    "NTE*ADD*SEEN",
    "LIN**N4*12345678901",
    "CTP****2*UN",
    "NM1*82*1*JONES*AMY****XX*1098765430",
    "NM1*QB*2******XX*1111111112",
    "SVD*00630*60*HC:99213:25**1",
    "CAS*CO*42*40",
    "DTP*573*D8*20240320",
    "LX*2",
    "SV1*HC:36415*50*UN*.5***1",
    "DTP*472*RD8*20240305-20240306",
    "HL*3*1*22*1",
    "SBR*P**GRP1******CI",
    "NM1*IL*1*DOE*JOHN****MI*123456789A",
    "N3*1 ELM ST",
    "N4*INDIANAPOLIS*IN*46204",
    "DMG*D8*19580101*M",
    "NM1*PR*2*CARRIER ONE*****PI*PAY01",
    "HL*4*3*23*0",
    "PAT*19",
    "NM1*QC*1*DOE*JIM",
    "N3*1 ELM ST",
    "N4*INDIANAPOLIS*IN*46204",
    "DMG*D8*20100101*M",
    "CLM*CH2-1*80***11::1*Y*A*Y*Y*C",
    "HI*BK:4659",
    "LX*1",
    "SV1*HC:99212*80*UN*1***1",
    "DTP*472*D8*20240301",
    "SE*70*0001",
    "GE*1*71",
    "IEA*1*000000007",
};

std::string SentForm(const std::vector<std::string>& segments) {
  std::string text;
  for (const std::string& segment : segments) text += segment + "~";
  return text;
}

std::string WorkingForm(const std::vector<std::string>& segments) {
  std::string text;
  for (const std::string& segment : segments) text += "Loop2400   CH1 \f" + segment + "\r\n";
  return text;
}

TEST(X12837CheckerTest, SoundFileInBothForms) {
  EXPECT_THAT(Check837(SentForm(kSoundFile)), IsEmpty()) << Joined(Check837(SentForm(kSoundFile)));
  EXPECT_THAT(Check837(WorkingForm(kSoundFile)), IsEmpty());
  // Line breaks after the terminators are tolerated.
  std::string with_breaks;
  for (const std::string& segment : kSoundFile) with_breaks += segment + "~\r\n";
  EXPECT_THAT(Check837(with_breaks), IsEmpty());
}

struct Fault {
  const char* what;
  std::string from;
  std::string to;
  std::string finding;  // the one line that names it
};

TEST(X12837CheckerTest, FindsEveryPlantedFault) {
  const std::vector<Fault> faults = {
      // Envelope and counts.
      {"segment count", "SE*70*", "SE*69*", "segment 72 (SE): SE01 \"69\" but the set holds 70 segments"},
      {"set control", "SE*70*0001", "SE*70*0002", "SE02 \"0002\" differs from ST02 \"0001\""},
      {"set count", "GE*1*71", "GE*2*71", "GE01 \"2\" but the group holds 1 transaction sets"},
      {"group control", "GE*1*71", "GE*1*72", "GE02 \"72\" differs from GS06 \"71\""},
      {"group count", "IEA*1*", "IEA*3*", "IEA01 \"3\" but the interchange holds 1 groups"},
      {"interchange control", "IEA*1*000000007", "IEA*1*000000008",
       "IEA02 \"000000008\" differs from ISA13 \"000000007\""},
      {"no IEA", "IEA*1*000000007~", "", "the interchange is not closed by IEA"},
      {"ISA width", "*SENDER1        *", "*SENDER1       *",
       "ISA06 \"SENDER1       \" must be 15 characters wide"},
      {"ISA date", "*240305*1030*", "*240231*1030*", "ISA09 is not a date"},
      {"version", "X*004010X098A1", "X*004010X097A1", "GS08 must be \"004010X098A1\""},
      {"group date", "20240305*1030*71", "20240230*1030*71", "GS04 \"20240230\" is not a date"},
      {"transaction outside a group", "GS*HC*APPSEND*APPRECV*20240305*1030*71*X*004010X098A1~", "",
       "ST outside a group"},
      // Hierarchy.
      {"HL number", "HL*3*1*22*1", "HL*4*1*22*1", "HL01 \"4\", expected 3"},
      {"HL parent level", "HL*4*3*23*0", "HL*4*1*23*0", "HL02 \"1\" is a level 20, a level 23 needs a level 22"},
      {"HL parent unknown", "HL*4*3*23*0", "HL*4*9*23*0", "HL02 \"9\" names no open level before it"},
      {"HL children", "HL*3*1*22*1", "HL*3*1*22*0", "HL04 \"0\" but the level has children"},
      {"HL no children", "HL*2*1*22*0", "HL*2*1*22*1", "HL04 \"1\" but the level has no children"},
      // Loops and order.
      {"date before service", "SV1*HC:99212*80*UN*1***1~DTP*472*D8*20240301",
       "DTP*472*D8*20240301~SV1*HC:99212*80*UN*1***1",
       "out of order: SV1 belongs before DTP in loop 2400"},
      {"note before reference", "REF*6R*101~K3*SEE ATTACHED", "K3*SEE ATTACHED~REF*6R*101",
       "out of order: REF belongs before K3 in loop 2400"},
      {"payer before subscriber", "NM1*IL*1*DOE*JOHN****MI*123456789A~N3*1 ELM ST~N4*INDIANAPOLIS*IN*46204~"
       "DMG*D8*19580101*M~NM1*PR*2*CARRIER ONE*****PI*PAY01",
       "NM1*PR*2*CARRIER ONE*****PI*PAY01~NM1*IL*1*DOE*JOHN****MI*123456789A~N3*1 ELM ST~"
       "N4*INDIANAPOLIS*IN*46204~DMG*D8*19580101*M",
       "out of order: loop 2010BA belongs before loop 2010BB in loop 2000B"},
      {"other subscriber loop without its SBR", "SBR*S*18*GRP2******MB~", "",
       "segment 34 (OI, loop 2310D, claim CH1-1): not allowed here"},
      {"rendering provider after the facility",
       "NM1*82*1*SMITH*JOHN*Q***XX*1234567893~PRV*PE*ZZ*207Q00000X~"
       "NM1*FA*2*METHODIST OUTPATIENT*****XX*1111111112~N3*1801 N SENATE BLVD~"
       "N4*INDIANAPOLIS*IN*46202",
       "NM1*FA*2*METHODIST OUTPATIENT*****XX*1111111112~N3*1801 N SENATE BLVD~"
       "N4*INDIANAPOLIS*IN*46202~NM1*82*1*SMITH*JOHN*Q***XX*1234567893~PRV*PE*ZZ*207Q00000X",
       "out of order: loop 2310B belongs before loop 2310D in loop 2300"},
      {"claim without diagnosis", "HI*BK:4659~", "", "segment 67 (2300): the loop has no HI"},
      {"drug without price", "CTP****2*UN~", "", "(2410): the loop has no CTP"},
      {"line without date", "DTP*472*D8*20240301~SE", "SE", "(2400): the loop has no DTP"},
      {"twice the same", "PAT*19", "PAT*19~PAT*19", "PAT repeats more than 1 times in loop 2000C"},
      {"unknown segment", "PAT*19", "PAT*19~XYZ*1", "unknown segment \"XYZ*1\""},
      {"line numbers", "LX*2", "LX*3", "LX01 \"3\", expected 2"},
      {"claim total", "CLM*CH1-1*150*", "CLM*CH1-1*151*",
       "segment 21 (CLM, claim CH1-1): CLM02 \"151\" differs from the sum of its SV102, 150.00"},
      // Elements.
      {"required element", "SV1*HC:99212*80*UN*1***1", "SV1*HC:99212*80*UN****1",
       "SV104 is required but empty"},
      {"required component", "HI*BK:4659", "HI*BK", "HI01-2 is required but empty"},
      {"name too long", "NM1*QC*1*DOE*JIM", "NM1*QC*1*" + std::string(36, 'D') + "*JIM",
       "NM103 \"" + std::string(36, 'D') + "\" has length 36, allowed 1 to 35"},
      {"state too long", "N4*CARMEL*IN*", "N4*CARMEL*IND*", "N402 \"IND\" has length 3, allowed 2 to 2"},
      {"reference too long", "REF*6R*101", "REF*6R*" + std::string(31, '1'),
       "REF02 \"" + std::string(31, '1') + "\" has length 31, allowed 1 to 30"},
      {"amount not a number", "SV1*HC:36415*50*", "SV1*HC:36415*5O*", "SV102 \"5O\" is not a decimal number"},
      {"amount of 19 digits", "AMT*D*60", "AMT*D*" + std::string(19, '6'), "has length 19, allowed 1 to 18"},
      {"line number not a number", "LX*1~SV1*HC:99213", "LX*A~SV1*HC:99213", "LX01 \"A\" is not a whole number"},
      {"date of birth", "DMG*D8*20100101*M", "DMG*D8*20100230*M", "DMG02 \"20100230\" is not a CCYYMMDD date"},
      {"service date", "DTP*472*D8*20240301", "DTP*472*D8*2024031", "DTP03 \"2024031\" is not a CCYYMMDD date"},
      {"reversed range", "RD8*20240305-20240306", "RD8*20240306-20240305", "ends before it begins"},
      {"broken range", "RD8*20240305-20240306", "RD8*20240305", "is not a CCYYMMDD-CCYYMMDD range"},
      {"code pair", "NM1*QB*2******XX*1111111112", "NM1*QB*2******XX", "NM108 and NM109 must be sent together"},
      {"trailing separator", "REF*6R*101", "REF*6R*101*", "segment 41 (REF, loop 2400, claim CH1-1): ends with an element separator"},
      {"trailing component separator", "HI*BK:4659", "HI*BK:4659:", "HI01 \"BK:4659:\" ends with a separator"},
      {"blank value", "PAT*19", "PAT* ", "PAT01 holds only blanks"},
      {"name missing", "NM1*QC*1*DOE*JIM", "NM1*QC*1**JIM", "(NM1, loop 2010CA): NM103 is required but empty"},
      // Another payer's adjudication.
      {"line adjudication without its date", "CAS*CO*42*40~DTP*573*D8*20240320", "CAS*CO*42*40",
       "(2430): the loop has no DTP"},
      {"line not balanced", "SVD*00630*60*", "SVD*00630*70*",
       "(SV1, loop 2400, claim CH1-1): SV102 100.00 but SVD02 70.00 + line CAS 40.00 make 110.00"},
      {"claim not balanced", "AMT*D*60", "AMT*D*65",
       "(CLM, claim CH1-1): CLM02 \"150\" but AMT*D 65.00 + claim CAS 50.00 + line CAS 40.00 make "
       "155.00"},
      // Separators and characters inside values.
      {"element separator in a value", "N3*1801 N SENATE BLVD", "N3*1801 N*SENATE*BLVD",
       "N3 has 3 elements, at most 2"},
      {"component separator in a value", "N3*1801 N SENATE BLVD", "N3*1801 N:SENATE BLVD",
       "N301 \"1801 N:SENATE BLVD\" holds the component separator"},
      {"terminator in a value", "NM1*QC*1*DOE*JIM", "NM1*QC*1*DO~E*JIM", "unknown segment \"E*JIM\""},
      {"line break in a segment", "N3*1801 N SENATE BLVD", "N3*1801 N\r\nSENATE BLVD",
       "holds the byte 13, not a character of the file"},
      {"byte above 126", "NM1*QC*1*DOE*JIM", "NM1*QC*1*DO\xc3\x89*JIM", "holds the byte 195"},
  };
  const std::string sound = SentForm(kSoundFile);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    const std::vector<std::string> findings = Check837(Replaced(sound, fault.from, fault.to));
    EXPECT_THAT(Joined(findings), HasSubstr(fault.finding));
  }
}

TEST(X12837CheckerTest, WorkingFileFaults) {
  std::string working = WorkingForm(kSoundFile);
  EXPECT_THAT(Joined(Check837(Replaced(working, "NM1*QC*1*DOE*JIM", "NM1*QC*1*DO~E*JIM"))),
              HasSubstr("segment 63 (NM1, loop 2010CA): holds the segment terminator \"~\""));
  EXPECT_THAT(Joined(Check837(Replaced(working, "Loop2400   CH1 \fPAT*19", "PAT*19"))),
              HasSubstr("line 62 has no trace label"));
  working.resize(working.size() - 2);
  EXPECT_THAT(Joined(Check837(working)), HasSubstr("last line does not end with CR LF"));
}

TEST(X12837CheckerTest, FindingsNameSegmentLoopAndProblem) {
  const std::vector<std::string> findings =
      Check837(Replaced(SentForm(kSoundFile), "SV1*HC:36415*50*", "SV1*HC:36415*12.3.4*"));
  EXPECT_THAT(findings, ::testing::Contains(
                            "segment 52 (SV1, loop 2400, claim CH1-1): SV102 \"12.3.4\" is not a decimal number"));
}

TEST(X12837CheckerTest, EmptyAndUnreadableFiles) {
  EXPECT_THAT(Check837(""), ::testing::ElementsAre("the file holds no segment"));
  EXPECT_THAT(Check837File("/nonexistent/ANSI.XMT"),
              ::testing::ElementsAre("cannot read /nonexistent/ANSI.XMT"));
  EXPECT_THAT(Joined(Check837("GS*HC~")), HasSubstr("segment 1 (GS): the file must begin with ISA"));
}

}  // namespace
}  // namespace emc::x12
