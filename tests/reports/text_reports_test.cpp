// The claim status and acknowledgement text reports, byte for byte on
// fixture files (tests/data/reports/): a 277, a 997 with a TA1 that
// rejects claims of a run whose match file (2.TCH) is in the EMC folder, the
// same 997 without the TA1, and a TA1 alone.

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "reports/ack_text_report.h"
#include "reports/claim_status_report.h"
#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

using testing::ReadWholeFile;
using testing::ScratchFolder;

const std::filesystem::path kData = std::filesystem::path(EMC_SOURCE_DIR) / "tests/data/reports";

// The expected file's lines, which the fixture keeps with LF, ended by
// CR LF as the reports write them.
std::string Expected(const std::string& name) {
  std::string text;
  for (const char c : ReadWholeFile(kData / name)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// The report, with the scratch folder's path written as "<EMC>".
std::string Written(const std::filesystem::path& report, const std::filesystem::path& folder) {
  std::string text = ReadWholeFile(report);
  const std::string path = folder.string();
  for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at)) {
    text.replace(at, path.size(), "<EMC>");
  }
  return text;
}

TEST(ClaimStatusReportTest, FixtureByteForByte) {
  ScratchFolder emc;
  WriteClaimStatusReport(kData / "claim_status.277", emc.path() / "RIR11.RPT");
  EXPECT_EQ(ReadWholeFile(emc.path() / "RIR11.RPT"), Expected("claim_status.txt"));
}

TEST(ClaimStatusReportTest, OtherSegmentsOnlyGiveTheHeading) {
  ScratchFolder emc;
  testing::WriteWholeFile(emc.path() / "in.rpt",
                          testing::IsaSegment() + "~\nGS*HN~\nST*277*1~\nNM1*PR~\nSTC~\nSE*2*1~\n");
  WriteClaimStatusReport(emc.path() / "in.rpt", emc.path() / "out.rpt");
  EXPECT_EQ(ReadWholeFile(emc.path() / "out.rpt"),
            "Electronic Claims Status Response Report\r\nUsing Version 14.2.9.1 dated 4/8/2009.\r\n");
}

struct AckCase {
  const char* name;
  const char* input;
  const char* expected;
  bool with_match_file;
};

class AckTextReportTest : public ::testing::TestWithParam<AckCase> {};

TEST_P(AckTextReportTest, FixtureByteForByte) {
  const AckCase& c = GetParam();
  ScratchFolder emc;
  if (c.with_match_file) std::filesystem::copy_file(kData / "2.TCH", emc.path() / "2.TCH");
  WriteAcknowledgementTextReport(kData / c.input, emc.path() / "RIR11.RPT", emc.path());
  EXPECT_EQ(Written(emc.path() / "RIR11.RPT", emc.path()), Expected(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, AckTextReportTest,
    ::testing::Values(
        AckCase{"Ta1NamesTheMatchFile", "rejected_claims.997", "rejected_claims.txt", true},
        AckCase{"GroupNumberNamesTheMatchFile", "rejected_claims_no_ta1.997",
                "rejected_claims_no_ta1.txt", true},
        AckCase{"NoMatchFile", "rejected_claims.997", "rejected_claims_not_found.txt", false},
        AckCase{"Ta1Alone", "ta1_alone.997", "ta1_alone.txt", false}),
    [](const ::testing::TestParamInfo<AckCase>& info) { return info.param.name; });

}  // namespace
}  // namespace emc::reports

namespace emc::reports {
namespace {

// Lines cut short anywhere give empty values: the reports read no character
// beyond a line, whatever its length.
TEST(TextReportsShortLinesTest, EveryPrefixOfEveryLineIsRead) {
  ScratchFolder emc;
  std::filesystem::copy_file(kData / "2.TCH", emc.path() / "2.TCH");
  const std::string isa = testing::IsaSegment({.control_number = "000000002"});
  for (const char* fixture : {"rejected_claims.997", "claim_status.277", "ta1_alone.997"}) {
    const std::string text = ReadWholeFile(kData / fixture);
    std::string cut = isa + "~\n";
    for (std::size_t start = text.find('\n') + 1; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      for (std::size_t length = 0; length <= line.size(); ++length) cut += line.substr(0, length) + "\n";
      start = end + 1;
    }
    for (const std::string& input : {cut, isa.substr(0, 50) + "\n" + cut, std::string()}) {
      testing::WriteWholeFile(emc.path() / "in.rpt", input);
      EXPECT_NO_THROW(WriteAcknowledgementTextReport(emc.path() / "in.rpt", emc.path() / "a.rpt",
                                                     emc.path()));
      EXPECT_NO_THROW(WriteClaimStatusReport(emc.path() / "in.rpt", emc.path() / "s.rpt"));
    }
  }
}

TEST(TextReportsTest, MissingInputThrows) {
  ScratchFolder emc;
  EXPECT_THROW(WriteClaimStatusReport(emc.path() / "none", emc.path() / "out"), std::system_error);
  EXPECT_THROW(WriteAcknowledgementTextReport(emc.path() / "none", emc.path() / "out", emc.path()),
               std::system_error);
}

}  // namespace
}  // namespace emc::reports

namespace emc::reports {
namespace {

TEST(AckTextReportNoteTest, BlankNoteCodeWritesNoNoteLine) {
  ScratchFolder emc;
  testing::WriteWholeFile(emc.path() / "in.rpt", testing::IsaSegment() +
                                                     "~\nTA1*000000002*090408*1230*A*   ~\n"
                                                     "IEA*0*000000123~\n");
  WriteAcknowledgementTextReport(emc.path() / "in.rpt", emc.path() / "out.rpt", emc.path());
  const std::string text = ReadWholeFile(emc.path() / "out.rpt");
  EXPECT_TRUE(text.ends_with("Status of Submission : Accepted\r\n"
                             "A modified copy (this is the .TCH referred to below) of the original "
                             "claims file has been saved as: Not Found\r\n"))
      << text;
}

}  // namespace
}  // namespace emc::reports
