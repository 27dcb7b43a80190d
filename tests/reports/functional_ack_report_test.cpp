// The printed functional acknowledgement report: its bands' texts on the
// fixture 997s (tests/data/reports/) against the fixture match file 2.TCH,
// and on a 997 that rejects claims of a run this program built and sent.

#include "reports/functional_ack_report.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/rename_claims_file.h"
#include "reports/ack_text_report.h"
#include "reports/received_segments.h"
#include "reports/text_renderer.h"
#include "tests/support/billing_practice.h"
#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

using testing::ScratchFolder;
using testing::WriteWholeFile;

const std::filesystem::path kData = std::filesystem::path(EMC_SOURCE_DIR) / "tests/data/reports";
const base::DateTime kPrintedAt{base::Date{2009, 4, 10}, 14, 5};

// One printed band's texts, by item name.
struct Texts {
  const PrintedBand* band;
  std::string operator[](std::string_view item) const { return band->TextOf(item); }
};

class FunctionalAckReportTest : public ::testing::Test {
 protected:
  PreparedReport Prepare(const std::string& fixture, bool with_match_file) {
    if (with_match_file) std::filesystem::copy_file(kData / "2.TCH", emc_.path() / "2.TCH");
    return PrepareFunctionalAckReport(kData / fixture, "ACK1.RPT", emc_.path(), kPrintedAt);
  }
  std::string MatchFilePath() const { return (emc_.path() / "2.TCH").string(); }

  static std::vector<Texts> Bands(const PreparedReport& report, std::string_view name) {
    std::vector<Texts> bands;
    for (const PrintedBand* band : report.BandsNamed(name)) bands.push_back({band});
    return bands;
  }

  ScratchFolder emc_;
};

TEST_F(FunctionalAckReportTest, Ta1AndTwoRejectedSetsAgainstTheMatchFile) {
  const PreparedReport report = Prepare("rejected_claims.997", true);

  const std::vector<Texts> header = Bands(report, "PageHeader");
  ASSERT_FALSE(header.empty());
  EXPECT_EQ(header[0]["lblReportTitle"],
            "Electronic Claims Functional Acknowledgement Report (ANSI 997)");
  EXPECT_EQ(header[0]["lblVersion"], "Using Version 14.2.9.1 dated 4/8/2009.");
  EXPECT_EQ(header[0]["lblReportFilename"], "Report Filename: ACK1.RPT");

  const std::vector<Texts> title = Bands(report, "Title");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]["valReportInterchange"], "000000777");
  EXPECT_EQ(title[0]["valDateCreated"], "04/09/09");
  EXPECT_EQ(title[0]["valTimeCreated"], "09:15");
  EXPECT_EQ(title[0]["valClaimType"], "Production");
  EXPECT_EQ(title[0]["lblSubmissionInterchange"], "Submission Interchange #:");
  EXPECT_EQ(title[0]["valSubmissionInterchange"], "000000002");
  EXPECT_EQ(title[0]["valSubmissionDate"], "04/08/09");
  EXPECT_EQ(title[0]["valSubmissionTime"], "12:30");
  EXPECT_EQ(title[0]["valSubmissionStatus"], "Rejected");
  EXPECT_EQ(title[0]["lblModifiedCopy"],
            "A modified copy (this is the .TCH referred to below) of the original claims file has "
            "been saved as:");
  EXPECT_EQ(title[0]["valMatchFile"], " " + MatchFilePath());

  const std::vector<Texts> groups = Bands(report, "GroupBlock");
  ASSERT_EQ(groups.size(), 2u);
  // Each block names the transaction set it acknowledges (AK202).
  EXPECT_EQ(groups[0]["valNote"], "Invalid Control Structure.");
  EXPECT_EQ(groups[0]["valTransactionSet"], "000000001");
  EXPECT_EQ(groups[1]["valNote"], "");
  EXPECT_EQ(groups[1]["valTransactionSet"], "000000002");

  const std::vector<Texts> details = Bands(report, "Detail");
  ASSERT_EQ(details.size(), 3u);
  EXPECT_EQ(details[0]["valFilename"], "");
  EXPECT_EQ(details[0]["valChartNumber"], "SCORY001");
  EXPECT_EQ(details[0]["valLoopNumber"], "2010BA ");
  EXPECT_EQ(details[0]["valLinePosition"], "9");
  // Both AK4s of the AK3 add to its reference: element 9, then element 3
  // component 1.
  EXPECT_EQ(details[0]["valSegmentId"], "NM10903-1");
  EXPECT_EQ(details[0]["valSegmentCopy"],
            "Copy of Segment in Error: NM1*IL*1*SCOTT*RYAN*N***MI*A586802820");
  EXPECT_EQ(details[0]["valSegmentError"], "Segment Has Data Element Errors.");
  EXPECT_EQ(details[0]["valElementError"], "Too Many Repetitions.");
  EXPECT_EQ(details[0]["lblChartNumber"], "Chart Number");
  // A chart number shorter than eight characters.
  EXPECT_EQ(details[1]["valChartNumber"], "CH1");
  EXPECT_EQ(details[1]["valLinePosition"], "13");
  EXPECT_EQ(details[1]["valSegmentId"], "CLM02");
  EXPECT_EQ(details[1]["valSegmentCopy"], "Copy of Segment in Error: CLM*CH1001*95***11::1*Y*A*Y*Y*B");
  EXPECT_EQ(details[1]["valElementError"], "Mandatory Data Element Missing.");
  // The second set is found from the second group of the match file.
  EXPECT_EQ(details[2]["valChartNumber"], "BAKER007");
  EXPECT_EQ(details[2]["valLinePosition"], "21");
  EXPECT_EQ(details[2]["valSegmentId"], "CLM05");
  EXPECT_EQ(details[2]["valElementError"], "Too Many Components.");
  for (const Texts& detail : details) EXPECT_EQ(detail.band->height, 140);

  const std::vector<Texts> footers = Bands(report, "GroupFooter");
  ASSERT_EQ(footers.size(), 2u);
  for (const Texts& footer : footers) {
    EXPECT_EQ(footer["valAcknowledgement"], "Rejected");
    EXPECT_EQ(footer["valGroupAcknowledgement"], "Rejected");
    EXPECT_EQ(footer["valSetsIncluded"], "1");
    EXPECT_EQ(footer["valSetsReceived"], "1");
    EXPECT_EQ(footer["valSetsAccepted"], "0");
  }

  const std::vector<Texts> footer = Bands(report, "PageFooter");
  ASSERT_FALSE(footer.empty());
  EXPECT_EQ(footer[0]["lblPrintedOn"], "Printed on " + kPrintedAt.ToText());
  EXPECT_EQ(footer[0]["lblPageNumber"], "1");
}

// A match file of one group (GS06 31) with two transaction sets, and a 997
// whose one group response accepts the first and rejects the second for an
// NM1 of its claim: line 11 of the match file (the second ST is line 8, the
// NM1 is its fourth segment).
constexpr char kTwoSetMatchFile[] =
    "CONTROL HDR         \fISA*00*          *00*          *ZZ*S0093271       *ZZ*00630"
    "          *090408*1230*U*00401*000000003*1*P*:\r\n"
    "GROUP HDR           \fGS*HC*S0093271*00630*20090408*123000*31*X*004010X098A1\r\n"
    "TRN SET HDR         \fST*837*0001\r\n"
    "HIER HDR            \fBHT*0019*00*31*20090408*123000*CH\r\n"
    "LOOP2000B  ADAMS001 \fHL*2*1*22*1\r\n"
    "LOOP2010BA ADAMS001 \fNM1*IL*1*ADAMS*ANN****MI*A1\r\n"
    "TRN SET FTR         \fSE*5*0001\r\n"
    "TRN SET HDR         \fST*837*0002\r\n"
    "HIER HDR            \fBHT*0019*00*31*20090408*123000*CH\r\n"
    "LOOP2000B  BAKER007 \fHL*2*1*22*1\r\n"
    "LOOP2010BA BAKER007 \fNM1*IL*1*BAKER*BOB****MI*B2\r\n"
    "TRN SET FTR         \fSE*5*0002\r\n"
    "GROUP FTR           \fGE*2*31\r\n"
    "CONTROL FTR         \fIEA*1*000000003\r\n";

std::string TwoSetAcknowledgement() {
  return testing::IsaSegment() +
         "~\nGS*FA*00630*S0093271*20090409*0915*778*X*004010~\nST*997*0001~\nAK1*HC*31~\n"
         "AK2*837*0001~\nAK5*A~\nAK2*837*0002~\nAK3*NM1*4*2010BA*8~\nAK4*9*67*7*B2X~\n"
         "AK5*R*5~\nAK9*P*2*2*1~\nSE*10*0001~\nGE*1*778~\nIEA*1*000000123~\n";
}

TEST_F(FunctionalAckReportTest, AGroupOfSeveralSetsKeepsEachSetsErrorsUnderItsOwnSet) {
  WriteWholeFile(emc_.path() / "3.TCH", kTwoSetMatchFile);
  WriteWholeFile(emc_.path() / "ANSI1.RPT", TwoSetAcknowledgement());
  const PreparedReport report =
      PrepareFunctionalAckReport(emc_.path() / "ANSI1.RPT", "ACK1.RPT", emc_.path(), kPrintedAt);

  const std::vector<Texts> groups = Bands(report, "GroupBlock");
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]["valTransactionSet"], "0001");
  EXPECT_EQ(groups[1]["valTransactionSet"], "0002");
  const std::vector<Texts> details = Bands(report, "Detail");
  ASSERT_EQ(details.size(), 2u);
  // The accepted set: the short block without texts.
  EXPECT_EQ(details[0].band->height, 25);
  EXPECT_TRUE(details[0].band->texts.empty());
  // The rejected set's NM1, with the match file named at the first error.
  EXPECT_EQ(details[1]["valFilename"], "Filename: " + (emc_.path() / "3.TCH").string());
  EXPECT_EQ(details[1]["valChartNumber"], "BAKER007");
  EXPECT_EQ(details[1]["valLoopNumber"], "2010BA ");
  EXPECT_EQ(details[1]["valLinePosition"], "11");
  EXPECT_EQ(details[1]["valSegmentId"], "NM109");
  EXPECT_EQ(details[1]["valSegmentCopy"], "Copy of Segment in Error: NM1*IL*1*BAKER*BOB****MI*B2");
  EXPECT_EQ(details[1]["valElementError"], "Invalid Code Value.");
  // Each set's own acknowledgement; the group's counts once, under its last.
  const std::vector<Texts> footers = Bands(report, "GroupFooter");
  ASSERT_EQ(footers.size(), 2u);
  EXPECT_EQ(footers[0]["valAcknowledgement"], "Accepted");
  EXPECT_EQ(footers[0]["lblSetsIncluded"], "");
  EXPECT_EQ(footers[0].band->height, 25);
  EXPECT_EQ(footers[1]["valAcknowledgement"], "Rejected");
  EXPECT_EQ(footers[1]["valGroupAcknowledgement"],
            "Partially Accepted, At Least One Transaction Set Rejected");
  EXPECT_EQ(footers[1]["valSetsIncluded"], "2");
  EXPECT_EQ(footers[1]["valSetsReceived"], "2");
  EXPECT_EQ(footers[1]["valSetsAccepted"], "1");

  // The text report of the same reading says the same, in file order.
  WriteAcknowledgementTextReport(ReadAcknowledgement(emc_.path() / "ANSI1.RPT", emc_.path()),
                                 emc_.path() / "ACK1.RPT");
  const std::string text = testing::ReadWholeFile(emc_.path() / "ACK1.RPT");
  std::size_t at = 0;
  for (const char* line :
       {"Transaction Set Control Number: 0001\r\nAcknowledgement: Accepted\r\n",
        "Transaction Set Control Number: 0002\r\nSegment ID Code (Ref. Des.): NM1\r\n"
        "Loop Number: 2010BA \r\nChart Number: BAKER007\r\nLine Position (in .TCH file): 11\r\n"
        "Copy of Segment in Error: NM1*IL*1*BAKER*BOB****MI*B2\r\n",
        "Acknowledgement: Rejected\r\nGroup Acknowledgement: Partially Accepted"}) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << text;
    at = found;
  }
}

// Positions come from the received file: one too large for the match file,
// or for a number at all, points at no line and does not overflow.
TEST_F(FunctionalAckReportTest, APositionPastAnyLinePointsAtNone) {
  WriteWholeFile(emc_.path() / "3.TCH", kTwoSetMatchFile);
  for (const char* position : {"2147483647", "2147483646", "99", "99999999999999999999"}) {
    SCOPED_TRACE(position);
    WriteWholeFile(emc_.path() / "ANSI1.RPT",
                   testing::IsaSegment() + "~\nGS*FA~\nST*997*0001~\nAK1*HC*31~\n"
                                           "AK2*837*0002~\nAK3*NM1*" + position +
                       "**8~\nAK5*R~\nAK9*R*1*1*0~\nSE*7*0001~\n");
    const PreparedReport report = PrepareFunctionalAckReport(emc_.path() / "ANSI1.RPT",
                                                             "ACK1.RPT", emc_.path(), kPrintedAt);
    const Texts detail = Bands(report, "Detail").at(0);
    EXPECT_EQ(detail["valChartNumber"], "");
    EXPECT_EQ(detail["valSegmentCopy"], "Copy of Segment in Error: ");
  }
}

TEST_F(FunctionalAckReportTest, WithoutTa1TheFirstGroupNamesTheMatchFile) {
  const PreparedReport report = Prepare("rejected_claims_no_ta1.997", true);
  const Texts title = Bands(report, "Title").at(0);
  EXPECT_EQ(title["lblSubmissionInterchange"], "");
  EXPECT_EQ(title["lblSubmissionStatus"], "");
  EXPECT_EQ(title["valSubmissionStatus"], "");
  EXPECT_EQ(title["lblModifiedCopy"], "");
  const std::vector<Texts> details = Bands(report, "Detail");
  ASSERT_EQ(details.size(), 3u);
  EXPECT_EQ(details[0]["valFilename"], "Filename: " + MatchFilePath());
  EXPECT_EQ(details[0]["valChartNumber"], "SCORY001");
  EXPECT_EQ(details[2]["valChartNumber"], "BAKER007");
  EXPECT_EQ(details[2]["valLinePosition"], "21");
}

TEST_F(FunctionalAckReportTest, WithoutMatchFileTheDetailsSaySo) {
  const PreparedReport report = Prepare("rejected_claims.997", false);
  EXPECT_EQ(Bands(report, "Title").at(0)["valMatchFile"], "");
  const std::vector<Texts> details = Bands(report, "Detail");
  ASSERT_EQ(details.size(), 3u);
  EXPECT_EQ(details[0]["valSegmentCopy"], "The .TCH file that matches this report was not found.");
  EXPECT_EQ(details[0]["valLinePosition"], "7");
  EXPECT_EQ(details[0]["valChartNumber"], "");
  EXPECT_EQ(details[0]["valLoopNumber"], "");
}

TEST_F(FunctionalAckReportTest, Ta1AloneShowsItsSubmissionAndNote) {
  WriteWholeFile(emc_.path() / "ta1.rpt",
                 testing::IsaSegment() + "~\nTA1*000000002*090408*1230*R*006~\nIEA*0*000000123~\n");
  const PreparedReport report =
      PrepareFunctionalAckReport(emc_.path() / "ta1.rpt", "ACK1.RPT", emc_.path(), kPrintedAt);
  EXPECT_EQ(Bands(report, "Title").at(0)["valSubmissionStatus"], "Rejected");
  const std::vector<Texts> groups = Bands(report, "GroupBlock");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]["valNote"], "Invalid Interchange Sender ID.");
  EXPECT_TRUE(Bands(report, "Detail").empty());
}

TEST_F(FunctionalAckReportTest, AcceptedSetPrintsAShortDetail) {
  WriteWholeFile(emc_.path() / "ok.rpt", testing::IsaSegment() +
                                             "~\nGS*FA*R*S*20090409*0915*1*X*004010~\nST*997*0001~\n"
                                             "AK1*HC*21~\nAK2*837*000000001~\nAK5*A~\nAK9*A*1*1*1~\n"
                                             "SE*6*0001~\nGE*1*1~\nIEA*1*000000123~\n");
  const PreparedReport report =
      PrepareFunctionalAckReport(emc_.path() / "ok.rpt", "ACK1.RPT", emc_.path(), kPrintedAt);
  const std::vector<Texts> details = Bands(report, "Detail");
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0].band->height, 25);
  EXPECT_TRUE(details[0].band->texts.empty());
  const Texts footer = Bands(report, "GroupFooter").at(0);
  EXPECT_EQ(footer["valAcknowledgement"], "Accepted");
  EXPECT_EQ(footer["valGroupAcknowledgement"], "Accepted");
  EXPECT_EQ(footer["valSetsAccepted"], "1");
}

// Received text never names a path: a TA1 or group number that is not all
// digits finds no match file, wherever a file of that name may lie.
TEST_F(FunctionalAckReportTest, ReceivedNumbersThatAreNotDigitsFindNoMatchFile) {
  std::filesystem::copy_file(kData / "2.TCH", emc_.path() / "2.TCH");
  std::filesystem::create_directory(emc_.path() / "x");
  std::filesystem::copy_file(kData / "2.TCH", emc_.path() / "x" / "1.TCH");
  for (const std::string& number : {std::string("00000x/1 "), std::string("000000 2 "), std::string("../2     ")}) {
    WriteWholeFile(emc_.path() / "ack.rpt", testing::IsaSegment() + "~\nTA1*" + number +
                                                 "*090408*1230*R*022~\nGS*FA~\nST*997*0001~\n"
                                                 "AK1*HC*x/12~\nAK2*837*1~\nAK3*NM1*7**8~\nAK5*R~\n"
                                                 "AK9*R*1*1*0~\nSE*8*0001~\nGE*1*1~\nIEA*1*1~\n");
    const PreparedReport report =
        PrepareFunctionalAckReport(emc_.path() / "ack.rpt", "ACK1.RPT", emc_.path(), kPrintedAt);
    EXPECT_EQ(Bands(report, "Title").at(0)["valMatchFile"], "") << number;
    EXPECT_EQ(Bands(report, "Detail").at(0)["valSegmentCopy"],
              "The .TCH file that matches this report was not found.")
        << number;
  }
}

// Every line of the fixtures cut short anywhere: empty values, no crash.
TEST_F(FunctionalAckReportTest, ShortLinesGiveEmptyValues) {
  std::filesystem::copy_file(kData / "2.TCH", emc_.path() / "2.TCH");
  const std::string text = testing::ReadWholeFile(kData / "rejected_claims.997");
  const std::string isa = text.substr(0, text.find('\n'));
  for (std::size_t cut = 0; cut < 40; ++cut) {
    std::string input = isa.substr(0, isa.size() - (cut % 3 == 0 ? 0 : 60)) + "\n";
    for (std::size_t start = text.find('\n') + 1; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      input += text.substr(start, std::min(end - start, cut)) + "\n";
      start = end + 1;
    }
    WriteWholeFile(emc_.path() / "cut.rpt", input);
    EXPECT_NO_THROW(
        PrepareFunctionalAckReport(emc_.path() / "cut.rpt", "ACK1.RPT", emc_.path(), kPrintedAt));
  }
}

TEST_F(FunctionalAckReportTest, RendersAsText) {
  const std::string text = RenderText(Prepare("rejected_claims.997", true));
  for (const char* line : {"Report Interchange #:     000000777", "Chart Number    SCORY001",
                           "Copy of Segment in Error: CLM*BAKER007*120***11::1*Y*A*Y*Y*B",
                           "Functional Group Acknowledgement:  Rejected"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

// A claim run of this program builds and sends its file; the receiver's
// 997 rejects the claim's CLM segment: the report names the claim and the
// patient from the run's match file.
TEST(FunctionalAckReportOfARunTest, NamesTheRejectedClaimAndPatient) {
  testing::BillingPractice p;
  p.AddLines(p.AddBillableClaim(), 2);
  ASSERT_TRUE(p.BuildClaimFile());
  const comm::PreparedClaimsFile sent =
      comm::RenameClaimsFile(p.emc_folder(), "RIR1", p.dm().tblEMCReceiverX12);

  // The claim's CLM and the run's numbers, as the receiver would read them
  // from the file it got.
  std::string interchange, group;
  int clm_line = 0, st_line = 0;
  {
    LineReader match(sent.match_file);
    std::string line;
    for (int n = 1; match.Next(line); ++n) {
      const std::string segment = line.substr(line.find('\f') + 1);
      if (segment.starts_with("ISA*")) interchange = segment.substr(90, 9);
      if (segment.starts_with("GS*")) group = SegmentPieces(segment, '*').Piece(7);
      if (segment.starts_with("ST*") && st_line == 0) st_line = n;
      if (segment.starts_with("CLM*") && clm_line == 0) clm_line = n;
    }
  }
  ASSERT_GT(clm_line, st_line);
  const std::string position = std::to_string(clm_line - st_line + 1);
  for (const bool with_ta1 : {true, false}) {
    const std::string ack = testing::IsaSegment() + "~\n" +
                            (with_ta1 ? "TA1*" + interchange + "*240305*1030*A*000~\n" : "") +
                            "GS*FA*R*S*20240305*1100*9*X*004010~\nST*997*0001~\nAK1*HC*" + group +
                            "~\nAK2*837*000000001~\nAK3*CLM*" + position +
                            "*2300*8~\nAK4*2*782*7*40~\nAK5*R*5~\nAK9*R*1*1*0~\nSE*8*0001~\n"
                            "GE*1*9~\nIEA*1*000000123~\n";
    WriteWholeFile(p.emc_folder() / "ANSI1.RPT", ack);
    const PreparedReport report = PrepareFunctionalAckReport(p.emc_folder() / "ANSI1.RPT",
                                                             "ACK1.RPT", p.emc_folder(), kPrintedAt);
    const std::vector<const PrintedBand*> details = report.BandsNamed("Detail");
    ASSERT_EQ(details.size(), 1u) << with_ta1;
    EXPECT_EQ(details[0]->TextOf("valChartNumber"), "CH1") << with_ta1;
    EXPECT_EQ(details[0]->TextOf("valLoopNumber"), "2300   ") << with_ta1;
    EXPECT_EQ(details[0]->TextOf("valLinePosition"), std::to_string(clm_line)) << with_ta1;
    EXPECT_TRUE(details[0]->TextOf("valSegmentCopy").starts_with("Copy of Segment in Error: CLM*"))
        << details[0]->TextOf("valSegmentCopy");
  }
}

}  // namespace
}  // namespace emc::reports
