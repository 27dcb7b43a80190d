// The help beside the program: a page for every window and every topic a
// message sends the person to, each with its title, and links that lead
// to pages that exist.

#include "app/help_topics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "app/startup.h"
#include "practice_db/claim_selection.h"
#include "remittance/remittance_tracker.h"
#include "tests/support/received_x12.h"

namespace emc::app {
namespace {

const std::filesystem::path kHelp = std::filesystem::path(EMC_SOURCE_DIR) / "docs" / "help";

TEST(HelpTopicsTest, EveryPageExistsWithItsTitle) {
  std::set<int> topics;
  for (const HelpPage& page : HelpPages()) {
    SCOPED_TRACE(std::string(page.file));
    EXPECT_TRUE(topics.insert(page.topic).second) << "topic " << page.topic << " twice";
    const std::string text = testing::ReadWholeFile(kHelp / page.file);
    EXPECT_NE(text.find("<title>" + std::string(page.title) + "</title>"), std::string::npos);
    EXPECT_NE(text.find("<h1>" + std::string(page.title) + "</h1>"), std::string::npos);
  }
  EXPECT_EQ(HelpPages().front().file, "index.html");
}

TEST(HelpTopicsTest, EveryWindowAndEveryTopicAMessageNamesHasItsPage) {
  const struct {
    int topic;
    const char* file;
  } cases[] = {
      {kMainWindowHelpContext, "index.html"},
      {remittance::kTrackerHelpTopic, "remittance-tracker.html"},
      {kHelpSelectionQuestions, "selection-questions.html"},
      {kHelpReportPreview, "verification-report.html"},
      {kHelpClaimFileDialog, "claim-file.html"},
      {kHelpSendLater, "send-later.html"},
      {kHelpRebillDialog, "rebill.html"},
      {kHelpSessionWindow, "session.html"},
      {kHelpReportViewer, "view-reports.html"},
      {kHelpAcknowledgementReport, "acknowledgement-report.html"},
      {kHelpElectronicRemittance, "electronic-remittance.html"},
      // "Look up \"EDI Transaction Limits\" in the online Help".
      {kHelpTransactionLimits, "transaction-limits.html"},
      // "use the Crosswalk (from the help file)".
      {kHelpCrosswalk, "crosswalk.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpPageOf(c.topic).file, c.file) << c.topic;
  EXPECT_EQ(HelpPageOf(kHelpTransactionLimits).title, "EDI Transaction Limits");
  EXPECT_NE(std::string(db::kClaimSplitMessage).find("\"EDI Transaction Limits\""),
            std::string::npos);
  // A topic without a page opens the contents.
  EXPECT_EQ(HelpPageOf(999).file, "index.html");
}

TEST(HelpTopicsTest, EveryLinkLeadsToAPage) {
  const std::regex link("href=\"([^\"#]+)(#[^\"]*)?\"");
  for (const HelpPage& page : HelpPages()) {
    const std::string text = testing::ReadWholeFile(kHelp / page.file);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
         it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(std::filesystem::exists(kHelp / (*it)[1].str()))
          << page.file << " links to " << (*it)[1].str();
    }
  }
}

}  // namespace
}  // namespace emc::app
