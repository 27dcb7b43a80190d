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

#include "tools/x12_returns/cents.h"
#include "tools/x12_returns/return_files.h"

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

// A segment of a return file, identifier first, as a translator reads it:
// split at "~", line breaks after a terminator dropped, split at "*".
using Seg = std::vector<std::string>;

std::vector<Seg> Segments(std::string_view text) {
  std::vector<Seg> segments;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('~', start);
    if (end == std::string_view::npos) end = text.size();
    std::string piece(text.substr(start, end - start));
    while (!piece.empty() && (piece.front() == '\r' || piece.front() == '\n')) piece.erase(0, 1);
    if (!piece.empty()) {
      Seg seg;
      std::size_t from = 0;
      for (std::size_t star = piece.find('*'); star != std::string::npos;
           star = piece.find('*', from)) {
        seg.push_back(piece.substr(from, star - from));
        from = star + 1;
      }
      seg.push_back(piece.substr(from));
      segments.push_back(seg);
    }
    start = end + 1;
  }
  return segments;
}

const std::string& At(const Seg& seg, std::size_t n) {
  static const std::string kEmpty;
  return n < seg.size() ? seg[n] : kEmpty;
}

Cents Amount(const std::string& text) {
  const std::optional<Cents> cents = ParseAmount(text);
  EXPECT_TRUE(cents.has_value()) << "not an amount: \"" << text << "\"";
  return cents.value_or(0);
}

// The envelope findings of one interchange: ISA width and fields, pairs
// and nesting of GS/GE and ST/SE, their counts and control numbers.
std::vector<std::string> EnvelopeFindings(std::string_view text) {
  std::vector<std::string> findings;
  if (text.size() < 106 || text.substr(0, 4) != "ISA*" || text[105] != '~') {
    findings.push_back("ISA is not 106 characters ending with ~");
  }
  const std::vector<Seg> segments = Segments(text);
  if (segments.empty() || segments.front()[0] != "ISA" || segments.back()[0] != "IEA") {
    findings.push_back("not ISA ... IEA");
    return findings;
  }
  const Seg& isa = segments.front();
  if (isa.size() != 17) findings.push_back("ISA has " + std::to_string(isa.size() - 1));
  if (At(isa, 13).size() != 9) findings.push_back("ISA13 is not 9 digits");
  int groups = 0;
  int sets_in_group = 0;
  int segments_in_set = 0;
  std::string group_control, set_control;
  bool in_group = false, in_set = false;
  for (std::size_t n = 1; n + 1 < segments.size(); ++n) {
    const Seg& s = segments[n];
    if (in_set) ++segments_in_set;
    if (s[0] == "GS") {
      if (in_group) findings.push_back("GS inside a group");
      in_group = true;
      ++groups;
      sets_in_group = 0;
      group_control = At(s, 6);
    } else if (s[0] == "GE") {
      if (!in_group || in_set) findings.push_back("GE out of place");
      if (At(s, 1) != std::to_string(sets_in_group)) findings.push_back("GE01 " + At(s, 1));
      if (At(s, 2) != group_control) findings.push_back("GE02 " + At(s, 2));
      in_group = false;
    } else if (s[0] == "ST") {
      if (!in_group || in_set) findings.push_back("ST out of place");
      in_set = true;
      ++sets_in_group;
      segments_in_set = 1;
      set_control = At(s, 2);
    } else if (s[0] == "SE") {
      if (!in_set) findings.push_back("SE out of place");
      if (At(s, 1) != std::to_string(segments_in_set)) {
        findings.push_back("SE01 " + At(s, 1) + " for " + std::to_string(segments_in_set));
      }
      if (At(s, 2) != set_control) findings.push_back("SE02 " + At(s, 2));
      in_set = false;
    } else if (!in_set && s[0] != "TA1") {
      findings.push_back(s[0] + " outside a transaction set");
    }
    if (!s.empty() && s.back().empty()) findings.push_back(s[0] + " ends with a separator");
  }
  if (in_group || in_set) findings.push_back("open group or set at IEA");
  const Seg& iea = segments.back();
  if (At(iea, 1) != std::to_string(groups)) findings.push_back("IEA01 " + At(iea, 1));
  if (At(iea, 2) != At(isa, 13)) findings.push_back("IEA02 " + At(iea, 2));
  return findings;
}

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
    EXPECT_THAT(EnvelopeFindings(file.text), ::testing::IsEmpty());
    const Seg isa = Segments(file.text).front();
    EXPECT_EQ(At(isa, 5), "ZZ");
    EXPECT_EQ(At(isa, 6), "RECEIVER01     ");
    EXPECT_EQ(At(isa, 8), "SUBMITTER01    ");
    EXPECT_EQ(At(isa, 9), "090408");
    EXPECT_EQ(At(isa, 15), "T");  // the upload's usage
    EXPECT_EQ(At(isa, 16), ":");
    controls.push_back(At(isa, 13));
    for (const Seg& gs : Only(Segments(file.text), "GS")) {
      EXPECT_EQ(At(gs, 2), "RECEIVE");
      EXPECT_EQ(At(gs, 3), "SUBMIT");
    }
  }
  EXPECT_THAT(controls, ElementsAre("000007121", "000007122", "000007123", "000007121"));
}

TEST(ReturnFilesTest, FunctionalAcknowledgementAcceptsEachGroupAndSetByItsControlNumber) {
  const std::vector<Seg> ack = Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["997"].text);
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
  const std::vector<Seg> era = Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text);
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

// The balancing rules of the remittance advice: each line's charge less
// its payment is its adjustments, each claim's charge less its payment is
// its claim and line adjustments, the claim's charge is the charge the
// claim file asked, its patient responsibility its PR adjustments, and the
// check is the sum of the claim payments.
TEST(ReturnFilesTest, RemittanceBalancesAtLineClaimAndCheckLevel) {
  const std::vector<Seg> era = Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text);
  const std::map<std::string, Cents> asked{
      {"SMI00001", 10700}, {"JON00001", 5801}, {"BRO00001", 1}};
  int checks = 0, claims = 0, lines = 0;
  Cents check_amount = 0, claims_paid = 0;
  struct Open {
    Cents charge = 0, paid = 0, adjusted = 0, patient = 0, line_charges = 0;
  } claim, line;
  bool in_claim = false, in_line = false;
  auto close_line = [&] {
    if (in_line) {
      EXPECT_EQ(line.charge - line.paid, line.adjusted) << "line of claim " << claims;
    }
    in_line = false;
  };
  auto close_claim = [&] {
    close_line();
    if (!in_claim) return;
    EXPECT_EQ(claim.charge - claim.paid, claim.adjusted);
    EXPECT_EQ(claim.line_charges, claim.charge);
    EXPECT_EQ(claim.patient, 0);  // what CLP05 said, less the PR amounts
    in_claim = false;
  };
  auto close_check = [&] {
    close_claim();
    if (checks > 0) {
      EXPECT_EQ(check_amount, claims_paid);
    }
  };
  for (const Seg& s : era) {
    if (s[0] == "BPR") {
      close_check();
      ++checks;
      check_amount = Amount(At(s, 2));
      claims_paid = 0;
      EXPECT_EQ(At(s, 16), "20090408");
    } else if (s[0] == "CLP") {
      close_claim();
      ++claims;
      in_claim = true;
      claim = {Amount(At(s, 3)), Amount(At(s, 4)), 0, Amount(At(s, 5)), 0};
      claims_paid += claim.paid;
      EXPECT_EQ(claim.charge, asked.at(At(s, 1))) << At(s, 1);
    } else if (s[0] == "SVC") {
      close_line();
      ++lines;
      in_line = true;
      line = {Amount(At(s, 2)), Amount(At(s, 3)), 0, 0, 0};
      claim.line_charges += line.charge;
    } else if (s[0] == "CAS") {
      for (std::size_t n = 3; n < s.size(); n += 3) {
        const Cents amount = Amount(s[n]);
        claim.adjusted += amount;
        if (in_line) line.adjusted += amount;
        if (s[1] == "PR") claim.patient -= amount;
      }
    } else if (s[0] == "SE") {
      close_check();
    }
  }
  EXPECT_EQ(checks, 3);  // Medicare and Aetna of the first provider, Medicare of the second
  EXPECT_EQ(claims, 3);
  EXPECT_EQ(lines, 4);
}

TEST(ReturnFilesTest, RemittanceLinesCarryDatesAndLineControlNumbersOfTheClaimFile) {
  const std::vector<Seg> era = Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text);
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
  const std::vector<Seg> era = Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["835"].text);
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
      Segments(ByExtension(MakeReturnFiles(kClaimFile, {}))["277"].text);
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

struct AmountCase {
  const char* text;
  std::optional<Cents> cents;
};

TEST(CentsTest, ReadsX12Amounts) {
  const AmountCase cases[] = {{"95", 9500},   {"95.5", 9550}, {"95.55", 9555}, {"-3.2", -320},
                              {".5", 50},     {"0.005", 1},   {"1.004", 100},  {"+7", 700},
                              {"", {}},       {"-", {}},      {"1.2.3", {}},   {"12a", {}}};
  for (const AmountCase& c : cases) EXPECT_EQ(ParseAmount(c.text), c.cents) << c.text;
}

TEST(CentsTest, WritesTheShortestForm) {
  EXPECT_EQ(AmountText(9500), "95");
  EXPECT_EQ(AmountText(9550), "95.5");
  EXPECT_EQ(AmountText(9505), "95.05");
  EXPECT_EQ(AmountText(0), "0");
  EXPECT_EQ(AmountText(-320), "-3.2");
  EXPECT_EQ(AmountText(-5), "-0.05");
  EXPECT_EQ(PercentOf(5801, 80), 4641);
  EXPECT_EQ(PercentOf(4641, 80), 3713);
  EXPECT_EQ(PercentOf(-5801, 80), -4641);
}

}  // namespace
}  // namespace emc::tools
