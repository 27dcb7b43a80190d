// The return files made for an uploaded claim file: each a sound 4010
// interchange addressed back to the submitter, the acknowledgement naming
// the upload's control numbers, the claim status and the remittance advice
// answering every claim once, and the remittance balancing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/x12_return_checks.h"
#include "tools/x12_returns/interchange_writer.h"
#include "tools/x12_returns/return_files.h"
#include "tools/x12_returns/uploaded_claim_file.h"

namespace emc::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Two groups: the first with a Medicare subscriber's claim (two lines) and
// an Aetna claim of a dependant (a line with a date range), the second
// with a Medicare claim whose line carries no line control number.
constexpr std::string_view kClaimFile =
    "ISA*00*          *00*          *ZZ*SUBMITTER01    *ZZ*RECEIVER01     *090408*1230*U*"
    "00401*000000712*1*T*:~"
    "GS*HC*SUBMIT*RECEIVE*20090408*123045*7121*X*004010X098A1~"
    "ST*837*000000001~"
    "BHT*0019*00*7121*20090408*123045*CH~"
    "REF*87*004010X098A1~"
    "NM1*41*2*FAMILY PRACTICE*****46*SUB01~"
    "PER*IC*JANE*TE*3175551234~"
    "NM1*40*2*INDIANA ADMINASTAR*****46*00630~"
    "HL*1**20*1~"
    "NM1*85*2*FAMILY PRACTICE*****XX*1234567893~"
    "N3*100 MAIN ST~"
    "N4*INDIANAPOLIS*IN*46201~"
    "REF*EI*351111111~"
    "HL*2*1*22*0~"
    "SBR*P*18*GRP1******MB~"
    "NM1*IL*1*SMITH*JOHN*A***MI*123456789A~"
    "N3*1 OAK ST~"
    "N4*CARMEL*IN*46032~"
    "DMG*D8*19400101*M~"
    "NM1*PR*2*MEDICARE PART B*****PI*00630~"
    "CLM*SMI00001*107***11::1*Y*A*Y*Y*C~"
    "HI*BK:4019~"
    "LX*1~"
    "SV1*HC:99213*95*UN*1***1~"
    "DTP*472*D8*20090105~"
    "REF*6R*101~"
    "LX*2~"
    "SV1*HC:36415*12*UN*1***1~"
    "DTP*472*D8*20090105~"
    "REF*6R*102~"
    "HL*3*1*22*1~"
    "SBR*P**GRP2******CI~"
    "NM1*IL*1*JONES*MARY****MI*XYZ987~"
    "NM1*PR*2*AETNA*****PI*60054~"
    "N3*151 FARMINGTON AVE~"
    "N4*HARTFORD*CT*061560001~"
    "HL*4*3*23*0~"
    "PAT*19~"
    "NM1*QC*1*JONES*TIM~"
    "CLM*JON00001*58.01***11::1*Y*A*Y*Y*C~"
    "LX*1~"
    "SV1*HC:99212:25*58.01*UN*2***1~"
    "DTP*472*RD8*20090106-20090107~"
    "REF*6R*103~"
    "SE*42*000000001~"
    "GE*1*7121~"
    "GS*HC*SUBMIT*RECEIVE*20090408*123046*7122*X*004010X098A1~"
    "ST*837*000000002~"
    "BHT*0019*00*7122*20090408*123046*CH~"
    "REF*87*004010X098A1~"
    "NM1*41*2*FAMILY PRACTICE*****46*SUB01~"
    "NM1*40*2*INDIANA ADMINASTAR*****46*00630~"
    "HL*1**20*1~"
    "NM1*85*1*WELBY*MARCUS****XX*1245319599~"
    "HL*2*1*22*0~"
    "SBR*P*18*******MB~"
    "NM1*IL*1*BROWN*ANN****MI*987654321A~"
    "NM1*PR*2*MEDICARE PART B*****PI*00630~"
    "CLM*BRO00001*0.01***11::1*Y*A*Y*Y*C~"
    "LX*1~"
    "SV1*HC:81002*0.01*UN*1***1~"
    "DTP*472*D8*20090110~"
    "SE*16*000000002~"
    "GE*1*7122~"
    "IEA*2*000000712~";

using Seg = testing::X12Segment;
using testing::X12Segments;

const std::string& At(const Seg& seg, std::size_t n) { return testing::ElementOf(seg, n); }

std::vector<Seg> Only(const std::vector<Seg>& segments, std::string_view id) {
  std::vector<Seg> found;
  for (const Seg& s : segments) {
    if (s[0] == id) found.push_back(s);
  }
  return found;
}

std::map<std::string, ReturnFile> ByExtension(const std::vector<ReturnFile>& files) {
  std::map<std::string, ReturnFile> by;
  for (const ReturnFile& file : files) by[file.name.substr(file.name.find('.') + 1)] = file;
  return by;
}

TEST(ReturnFilesTest, AnswersWithAcknowledgementStatusAndRemittanceNamedAfterTheUpload) {
  std::vector<std::string> names;
  for (const ReturnFile& file : MakeReturnFiles(kClaimFile, {})) names.push_back(file.name);
  EXPECT_THAT(names, ElementsAre("712.997", "712.277", "712.835"));
  names.clear();
  ReturnFileOptions ta1;
  ta1.interchange_ack_only = true;
  for (const ReturnFile& file : MakeReturnFiles(kClaimFile, ta1)) names.push_back(file.name);
  EXPECT_THAT(names, ElementsAre("712.TA1", "712.277", "712.835"));
}

TEST(ReturnFilesTest, EveryFileIsASoundInterchangeFromTheReceiverToTheSubmitter) {
  ReturnFileOptions ta1;
  ta1.interchange_ack_only = true;
  std::vector<ReturnFile> files = MakeReturnFiles(kClaimFile, {});
  files.push_back(MakeReturnFiles(kClaimFile, ta1).front());
  std::vector<std::string> controls;
  for (const ReturnFile& file : files) {
    SCOPED_TRACE(file.name);
    EXPECT_THAT(testing::CheckInterchangeEnvelope(file.text), ::testing::IsEmpty());
    const Seg isa = X12Segments(file.text).front();
    EXPECT_EQ(At(isa, 5), "ZZ");
    EXPECT_EQ(At(isa, 6), "RECEIVER01     ");
    EXPECT_EQ(At(isa, 8), "SUBMITTER01    ");
    EXPECT_EQ(At(isa, 9), "090408");
    EXPECT_EQ(At(isa, 15), "T");  // the upload's usage
    EXPECT_EQ(At(isa, 16), ":");
    controls.push_back(At(isa, 13));
    for (const Seg& gs : Only(X12Segments(file.text), "GS")) {
      EXPECT_EQ(At(gs, 2), "RECEIVE");
      EXPECT_EQ(At(gs, 3), "SUBMIT");
    }
  }
  EXPECT_THAT(controls, ElementsAre("000007121", "000007122", "000007123", "000007121"));
}

TEST(ReturnFilesTest, FunctionalAcknowledgementAcceptsEachGroupAndSetByItsControlNumber) {
  const std::vector<Seg> ack = X12Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["997"].text);
  std::vector<std::string> ak;
  for (const Seg& s : ack) {
    if (s[0].starts_with("AK") || s[0] == "ST" || s[0] == "GS") {
      std::string line = s[0];
      for (std::size_t n = 1; n < s.size(); ++n) line += "*" + s[n];
      ak.push_back(line);
    }
  }
  EXPECT_THAT(ak, ElementsAre("GS*FA*RECEIVE*SUBMIT*20090408*1230*1*X*004010",  //
                              "ST*997*0001", "AK1*HC*7121", "AK2*837*000000001", "AK5*A",
                              "AK9*A*1*1*1",  //
                              "ST*997*0002", "AK1*HC*7122", "AK2*837*000000002", "AK5*A",
                              "AK9*A*1*1*1"));
}

TEST(ReturnFilesTest, InterchangeAcknowledgementNamesTheUploadedInterchange) {
  ReturnFileOptions options;
  options.interchange_ack_only = true;
  const std::string text = MakeReturnFiles(kClaimFile, options).front().text;
  // The acknowledgement report reads the TA1 by character positions.
  const std::size_t ta1 = text.find("~TA1*") + 1;
  EXPECT_EQ(text.substr(ta1, text.find('~', ta1) - ta1), "TA1*000000712*090408*1230*A*000");
  EXPECT_EQ(text.find("GS*"), std::string::npos);
}

TEST(ReturnFilesTest, RemittancePaysEveryClaimOnceByTheFixedRule) {
  const std::vector<Seg> era = X12Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text);
  std::vector<std::string> claims;
  for (const Seg& clp : Only(era, "CLP")) {
    std::string line;
    for (std::size_t n = 1; n <= 5; ++n) line += (n > 1 ? "*" : "") + clp[n];
    claims.push_back(line + " " + At(clp, 6));
  }
  // 95 is allowed 76 and paid 60.80; 12 allowed 9.60, paid 7.68; 58.01
  // allowed 46.41, paid 37.13; a cent is allowed and paid a cent.
  EXPECT_THAT(claims, UnorderedElementsAre("SMI00001*1*107*68.48*17.12 MB",
                                           "JON00001*1*58.01*37.13*9.28 CI",
                                           "BRO00001*1*0.01*0.01*0 MB"));
  const std::vector<Seg> svc = Only(era, "SVC");
  ASSERT_EQ(svc.size(), 4u);
  EXPECT_EQ(svc[0], (Seg{"SVC", "HC:99213", "95", "60.8", "", "1"}));
  std::vector<std::string> cas;
  for (const Seg& s : Only(era, "CAS")) cas.push_back(s[1] + " " + s[2] + " " + s[3]);
  EXPECT_THAT(cas, ElementsAre("CO 45 19", "PR 2 15.2", "CO 45 2.4", "PR 2 1.92", "CO 45 11.6",
                               "PR 2 9.28"));
}

TEST(ReturnFilesTest, RemittanceBalancesAtLineClaimAndCheckLevel) {
  const std::string era = ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text;
  EXPECT_THAT(testing::CheckRemittanceBalance(era), ::testing::IsEmpty());
  // Each claim's charge is the charge the claim file asked.
  const std::map<std::string, std::string> asked{
      {"SMI00001", "107"}, {"JON00001", "58.01"}, {"BRO00001", "0.01"}};
  for (const Seg& clp : Only(X12Segments(era), "CLP")) EXPECT_EQ(At(clp, 3), asked.at(At(clp, 1)));
  std::vector<std::string> checks;
  for (const Seg& bpr : Only(X12Segments(era), "BPR")) {
    checks.push_back(At(bpr, 1) + " " + At(bpr, 2) + " " + At(bpr, 4) + " " + At(bpr, 16));
  }
  // Medicare and Aetna for the first provider, Medicare for the second.
  EXPECT_THAT(checks, ElementsAre("I 68.48 CHK 20090408", "I 37.13 CHK 20090408",
                                  "I 0.01 CHK 20090408"));
}

TEST(ReturnFilesTest, RemittanceLinesCarryDatesAndLineControlNumbersOfTheClaimFile) {
  const std::vector<Seg> era = X12Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text);
  std::vector<std::string> line_items;
  for (const Seg& s : era) {
    if (s[0] == "SVC" || s[0] == "DTM" || (s[0] == "REF" && s[1] == "6R")) {
      line_items.push_back(s[0] + " " + s[1] + " " + At(s, 2));
    }
  }
  EXPECT_THAT(line_items,
              ElementsAre("DTM 405 20090408", "SVC HC:99213 95", "DTM 472 20090105", "REF 6R 101",
                          "SVC HC:36415 12", "DTM 472 20090105", "REF 6R 102",
                          "DTM 405 20090408", "SVC HC:99212:25 58.01", "DTM 150 20090106",
                          "DTM 151 20090107", "REF 6R 103", "DTM 405 20090408",
                          "SVC HC:81002 0.01", "DTM 472 20090110"));
}

TEST(ReturnFilesTest, RemittanceNamesPayerPayeeAndPatient) {
  const std::vector<Seg> era = X12Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text);
  std::vector<std::string> names;
  for (const Seg& s : era) {
    if (s[0] == "N1" || s[0] == "NM1") {
      std::string line = s[0];
      for (std::size_t n = 1; n < s.size(); ++n) line += "*" + s[n];
      names.push_back(line);
    }
  }
  EXPECT_THAT(names, ElementsAre("N1*PR*MEDICARE PART B", "N1*PE*FAMILY PRACTICE*XX*1234567893",
                                 "NM1*QC*1*SMITH*JOHN*A***MI*123456789A",
                                 "N1*PR*AETNA", "N1*PE*FAMILY PRACTICE*XX*1234567893",
                                 "NM1*QC*1*JONES*TIM", "NM1*IL*1*JONES*MARY****MI*XYZ987",
                                 "N1*PR*MEDICARE PART B", "N1*PE*WELBY MARCUS*XX*1245319599",
                                 "NM1*QC*1*BROWN*ANN****MI*987654321A"));
}

TEST(ReturnFilesTest, ClaimStatusAnswersEveryClaimByItsPatientControlNumber) {
  const std::vector<Seg> status =
      X12Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["277"].text);
  std::vector<std::string> claims;
  std::string trace;
  for (const Seg& s : status) {
    if (s[0] == "TRN") trace = At(s, 2);
    if (s[0] == "STC" && s.size() > 5) {
      claims.push_back(trace + " " + s[1] + " " + s[4] + " " + s[5] + " " + At(s, 9));
    }
  }
  EXPECT_THAT(claims, ElementsAre("SMI00001 F1:65 107 68.48 712001",
                                  "JON00001 F1:65 58.01 37.13 712002",
                                  "BRO00001 F1:65 0.01 0.01 712003"));
  std::vector<std::string> levels;
  for (const Seg& s : status) {
    if (s[0] == "HL") levels.push_back(s[1] + "/" + s[2] + "/" + s[3] + "/" + s[4]);
  }
  EXPECT_THAT(levels, ElementsAre("1//20/1", "2/1/21/1", "3/2/19/1", "4/3/22/0", "5/3/22/1",
                                  "6/5/23/0",  //
                                  "1//20/1", "2/1/21/1", "3/2/19/1", "4/3/22/0"));
  const std::vector<Seg> fj = Only(status, "REF");
  std::vector<std::string> refs;
  for (const Seg& s : fj) refs.push_back(s[1] + " " + s[2]);
  EXPECT_THAT(refs, ElementsAre("1K 71200001", "EJ SMI00001", "FJ 101", "FJ 102", "1K 71200002",
                                "EJ JON00001", "FJ 103", "1K 71200003", "EJ BRO00001"));
}

// A claim billed to its second payer is processed as secondary, which the
// remittance import of the submitter leaves alone.
TEST(ReturnFilesTest, SecondaryClaimsAreProcessedAsSecondary) {
  std::string secondary(kClaimFile);
  const std::string primary_sbr = "SBR*P*18*GRP1******MB~";
  secondary.replace(secondary.find(primary_sbr), primary_sbr.size(), "SBR*S*18*GRP1******MB~");
  std::vector<std::string> statuses;
  for (const Seg& clp : Only(X12Segments(ByExtension(MakeReturnFiles(secondary, {}))["835"].text),
                             "CLP")) {
    statuses.push_back(clp[1] + " " + clp[2]);
  }
  EXPECT_THAT(statuses, ElementsAre("SMI00001 2", "JON00001 1", "BRO00001 1"));
}

// The upload's separators are its own; the answers are the same.
TEST(ReturnFilesTest, ReadsAnySeparatorsTheUploadNames) {
  std::string other(kClaimFile);
  for (char& c : other) {
    if (c == '*') c = '|';
    else if (c == ':') c = '^';
    else if (c == '~') c = '\\';
  }
  std::string broken_lines;
  for (char c : other) {
    broken_lines += c;
    if (c == '\\') broken_lines += "\r\n";
  }
  const std::vector<ReturnFile> expected = MakeReturnFiles(kClaimFile, {});
  for (const std::string& upload : {other, broken_lines}) {
    const std::vector<ReturnFile> files = MakeReturnFiles(upload, {});
    ASSERT_EQ(files.size(), expected.size());
    for (std::size_t n = 0; n < files.size(); ++n) EXPECT_EQ(files[n].text, expected[n].text);
  }
}

TEST(ReturnFilesTest, LineBreaksAfterSegmentsOnRequest) {
  ReturnFileOptions options;
  options.line_break_after_segment = true;
  const std::vector<ReturnFile> broken = MakeReturnFiles(kClaimFile, options);
  const std::vector<ReturnFile> long_lines = MakeReturnFiles(kClaimFile, {});
  for (std::size_t n = 0; n < broken.size(); ++n) {
    std::string joined;
    for (char c : broken[n].text) {
      if (c != '\r' && c != '\n') joined += c;
    }
    EXPECT_EQ(joined, long_lines[n].text);
    EXPECT_EQ(broken[n].text.substr(105, 3), "~\r\n");
  }
}

TEST(ReturnFilesTest, SameUploadSameFiles) {
  const std::vector<ReturnFile> first = MakeReturnFiles(kClaimFile, {});
  const std::vector<ReturnFile> second = MakeReturnFiles(kClaimFile, {});
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t n = 0; n < first.size(); ++n) EXPECT_EQ(first[n].text, second[n].text);
}

TEST(ReturnFilesTest, AnUploadThatIsNoInterchangeGetsNoAnswer) {
  for (std::string_view upload :
       {std::string_view(""), std::string_view("hello"), kClaimFile.substr(0, 100),
        std::string_view("ISB*00*") }) {
    EXPECT_TRUE(MakeReturnFiles(upload, {}).empty()) << upload;
  }
}

// Values are data: separators in them become blanks, empty elements at a
// segment's end are left off, and the ISA keeps its width whatever its IDs.
TEST(InterchangeWriterTest, WritesValuesAsDataAndKeepsTheEnvelope) {
  InterchangeHeader header{"ZZ", "A SENDER ID THAT IS TOO LONG", "ZZ", "R", "090408", "1230", 42,
                           "P"};
  InterchangeWriter writer(header, false);
  writer.BeginGroup("HP", {"APP*S", "APP~R", "20090408", "1230"}, "004010X091A1");
  writer.BeginSet("835");
  writer.Add({"N1", "PR", "ACME*PAYER~INC", "", ""});
  writer.Add({"SVC", Composite({"HC", "99213", "", ""}), "95", "", "", ""});
  writer.Add(std::vector<std::string>{"REF", "6R", "1:2"});
  writer.EndSet();
  writer.EndGroup();
  const std::string text = writer.Finish();
  EXPECT_EQ(text,
            "ISA*00*          *00*          *ZZ*A SENDER ID THA*ZZ*R              *090408*1230*U*"
            "00401*000000042*0*P*:~"
            "GS*HP*APP S*APP R*20090408*1230*1*X*004010X091A1~"
            "ST*835*0001~N1*PR*ACME PAYER INC~SVC*HC:99213*95~REF*6R*1:2~SE*5*0001~"
            "GE*1*1~IEA*1*000000042~");
  EXPECT_THAT(testing::CheckInterchangeEnvelope(text), ::testing::IsEmpty());
  EXPECT_EQ(Composite({"HC", "A:B", "", "25"}), "HC:A B::25");
}

struct AmountCase {
  const char* text;
  std::optional<std::int64_t> cents;
};

TEST(CentsTest, ReadsX12Amounts) {
  const AmountCase cases[] = {{"95", 9500},   {"95.5", 9550}, {"95.55", 9555}, {"-3.2", -320},
                              {".5", 50},     {"0.005", 1},   {"1.004", 100},  {"+7", 700},
                              {"", {}},       {"-", {}},      {"1.2.3", {}},   {"12a", {}}};
  for (const AmountCase& c : cases) {
    const std::optional<base::Cents> amount = ParseAmount(c.text);
    ASSERT_EQ(amount.has_value(), c.cents.has_value()) << c.text;
    if (amount) {
      EXPECT_EQ(amount->count(), *c.cents) << c.text;
    }
  }
}

}  // namespace
}  // namespace emc::tools
