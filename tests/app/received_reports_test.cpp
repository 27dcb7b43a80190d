#include "app/received_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/session_start.h"
#include "reports/received_report_windows.h"
#include "reports/report_viewer.h"
#include "tests/support/received_x12.h"
#include "tests/support/startup_practice.h"

namespace emc::app {
namespace {

namespace fs = std::filesystem;

class ViewReportsTest : public ::testing::Test {
 protected:
  void Start() {
    state_ = practice_.Start();
    ports_ = std::make_unique<reports::FilingPorts>(reports::FilingPorts{
        practice_.env.ui, practice_.env.registry, practice_.env.clock, practice_.env.programs,
        windows_, ReceivedReportHandlersOf(*state_, preview_)});
  }
  fs::path Emc(const std::string& name) const { return fs::path(state_->folders().emc) / name; }

  testing::StartupPractice practice_;
  std::unique_ptr<MainWindowState> state_;
  reports::RecordingReceivedReportWindows windows_;
  reports::RecordingReportViewer preview_;
  std::unique_ptr<reports::FilingPorts> ports_;
};

TEST_F(ViewReportsTest, ReceiverFilingComesFromTheReceiverAndTheFolders) {
  practice_.UpdateReceiver("RIR1", {{"Extension", db::Value{std::string("ST:")}}});
  Start();
  const reports::ReceiverFiling receiver = ReceiverFilingOf(*state_);
  EXPECT_EQ(receiver.code, "RIR1");
  EXPECT_EQ(receiver.name, "Indiana AdminaStar");
  EXPECT_EQ(receiver.emc_folder, state_->folders().emc);
  EXPECT_EQ(receiver.era_folder, state_->folders().era);
  EXPECT_TRUE(receiver.split_by_transaction_set);
  EXPECT_FALSE(receiver.separate_payee_folders);
}

// Viewing shows the file picked, as it is, in the program's own viewer: no
// file of the folder is written, moved, added or removed, the earlier
// report included.
TEST_F(ViewReportsTest, ViewingShowsThePickedFileAndChangesNoFile) {
  Start();
  testing::WriteWholeFile(Emc("RIR11.RPT"), "the last session's report\r\n");
  testing::WriteWholeFile(Emc("ACK1.RPT"), "acknowledgement report\r\n");
  const fs::path data = fs::path(EMC_SOURCE_DIR) / "tests" / "data" / "reports";
  fs::copy_file(data / "rejected_claims.997", Emc("ANSI1.RPT"));
  auto folder = [this] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(state_->folders().emc)) {
      files.emplace_back(entry.path().filename().string(), testing::ReadWholeFile(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = folder();
  for (const char* name : {"ACK1.RPT", "RIR11.RPT", "ANSI1.RPT", "ACK1.RPT"}) {
    practice_.env.ui.QueueFile(Emc(name).string());
    ViewReportsClick(*state_, *ports_);
  }
  EXPECT_EQ(folder(), before);
  EXPECT_EQ(windows_.text_files(),
            (std::vector<std::string>{Emc("ACK1.RPT").string(), Emc("RIR11.RPT").string(),
                                      Emc("ANSI1.RPT").string(), Emc("ACK1.RPT").string()}));
  EXPECT_EQ(preview_.times_shown(), 0);
  EXPECT_TRUE(practice_.env.ui.messages().empty());
  EXPECT_TRUE(practice_.env.programs.documents.empty());
  // The file dialog says what it opens.
  EXPECT_EQ(practice_.env.ui.file_captions().at(0), "View Reports - Open a Received Report");
}

TEST_F(ViewReportsTest, AnAcknowledgementOfARunIsReportedWithItsMatchFile) {
  Start();
  const fs::path data = fs::path(EMC_SOURCE_DIR) / "tests" / "data" / "reports";
  fs::copy_file(data / "2.TCH", Emc("2.TCH"));
  fs::copy_file(data / "rejected_claims.997", Emc("ANSI1.RPT"));
  const reports::ReceiverFiling receiver = ReceiverFilingOf(*state_);
  const reports::FiledReports filed =
      reports::PrepareReceivedFiles(reports::SessionFiles(receiver, 1), receiver, *ports_);
  EXPECT_EQ(filed.reports, 0);
  EXPECT_EQ(filed.acknowledgements, 1);
  EXPECT_EQ(preview_.times_shown(), 1);
  const std::string text = testing::ReadWholeFile(Emc("ACK1.RPT"));
  EXPECT_NE(text.find("Report Filename: " + Emc("ACK1.RPT").string()), std::string::npos);
  EXPECT_NE(text.find(Emc("2.TCH").string()), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(Emc("RIR11.RPT")));
  // The session's box counts what came.
  EXPECT_EQ(windows_.count_boxes(),
            (std::vector<std::vector<std::string>>{{"1 Acknowledgement successfully received."}}));
}

// A session that filed only an acknowledgement did not come back empty:
// the session's filing counts every file it filed, so that it never says
// there were no reports.
TEST_F(ViewReportsTest, ASessionCountsAnAcknowledgementAsFiled) {
  Start();
  const fs::path data = fs::path(EMC_SOURCE_DIR) / "tests" / "data" / "reports";
  fs::copy_file(data / "rejected_claims.997", Emc("ANSI1.RPT"));
  SessionHooks hooks;
  FileReportsThrough(hooks, *state_, *ports_);
  ASSERT_TRUE(hooks.file_received_reports);
  EXPECT_EQ(hooks.file_received_reports(Emc("ANSI").string(), 1), 1);
  EXPECT_TRUE(fs::exists(Emc("ACK1.RPT")));
}

TEST_F(ViewReportsTest, AnEmptyFileIsNotOpened) {
  Start();
  testing::WriteWholeFile(Emc("empty.txt"), "");
  practice_.env.ui.QueueFile(Emc("empty.txt").string());
  ViewReportsClick(*state_, *ports_);
  EXPECT_EQ(practice_.env.ui.MessageTexts(),
            std::vector<std::string>{"The file you tried to open at " + Emc("empty.txt").string() +
                                     " is EMPTY and cannot be opened."});
  EXPECT_FALSE(fs::exists(Emc("RIR11.RPT")));
}

TEST_F(ViewReportsTest, AMissingOrCancelledFileEndsTheCommand) {
  Start();
  practice_.env.ui.QueueFile(Emc("missing.txt").string());
  practice_.env.ui.QueueFile("");
  ViewReportsClick(*state_, *ports_);
  ViewReportsClick(*state_, *ports_);
  EXPECT_EQ(practice_.env.ui.MessageTexts(), std::vector<std::string>{"File Does Not Exist"});
  EXPECT_TRUE(practice_.env.programs.documents.empty());
}

}  // namespace
}  // namespace emc::app
