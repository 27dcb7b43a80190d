#include "reports/report_file_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/filing_host.h"
#include "tests/support/received_x12.h"

namespace emc::reports {
namespace {

class NoEditor : public base::ProgramRunner {
 public:
  bool RunAndWait(const std::vector<std::string>&) override { return false; }
  bool OpenDocument(std::string_view) override { return false; }
};

class ReportFileViewerTest : public ::testing::Test {
 protected:
  std::string Report() const { return host_.Emc("RIR11.RPT").string(); }
  testing::FilingHost host_;
};

TEST_F(ReportFileViewerTest, OpensTheReportInTheEditorWithCrLfLineEnds) {
  testing::WriteWholeFile(Report(), "one\ntwo\rthree");
  ReportFileViewer{host_.ui, host_.programs, host_.windows}.ViewFile(Report());
  EXPECT_EQ(testing::ReadWholeFile(Report()), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(host_.programs.documents, std::vector<std::string>{Report()});
  EXPECT_TRUE(host_.windows.text_files().empty());
}

TEST_F(ReportFileViewerTest, WithoutAnEditorTheOwnViewerShowsIt) {
  testing::WriteWholeFile(Report(), "one\r\n");
  NoEditor none;
  ReportFileViewer{host_.ui, none, host_.windows}.ViewFile(Report());
  EXPECT_EQ(host_.windows.text_files(), std::vector<std::string>{Report()});
}

TEST_F(ReportFileViewerTest, WaitingUsesTheOwnViewer) {
  testing::WriteWholeFile(Report(), "one\r\n");
  ReportFileViewer{host_.ui, host_.programs, host_.windows}.ViewFileAndWait(Report());
  EXPECT_EQ(host_.windows.text_files(), std::vector<std::string>{Report()});
  EXPECT_TRUE(host_.programs.documents.empty());
}

TEST_F(ReportFileViewerTest, AMissingFileIsNotFound) {
  const ReportFileViewer viewer{host_.ui, host_.programs, host_.windows};
  viewer.ViewFile(Report());
  viewer.ViewFileAndWait(Report());
  EXPECT_EQ(host_.ui.MessageTexts(),
            (std::vector<std::string>{"File " + Report() + " not found.", "File " + Report() + " not found."}));
  EXPECT_EQ(host_.ui.messages().front().kind, base::MessageKind::kError);
  EXPECT_TRUE(host_.programs.documents.empty());
}

}  // namespace
}  // namespace emc::reports
