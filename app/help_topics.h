// The program's help: one HTML page per window and per topic a message
// names, in the folder "help" beside the program (docs/help/ in the
// source; see HelpFilePath in startup.h). A window opens the help at its
// own page by its help topic, the number the window is known by in the
// help.

#pragma once

#include <span>
#include <string_view>

namespace emc::app {

// The help topics of the windows and of the topics messages send the
// person to.
inline constexpr int kHelpMainWindow = 2;
inline constexpr int kHelpClaimFileDialog = 3;
inline constexpr int kHelpRebillDialog = 4;
inline constexpr int kHelpSendLater = 5;
inline constexpr int kHelpSessionWindow = 6;
inline constexpr int kHelpReportPreview = 7;
inline constexpr int kHelpReportViewer = 8;
inline constexpr int kHelpAcknowledgementReport = 9;
inline constexpr int kHelpCrosswalk = 10;          // "the Crosswalk (from the help file)"
inline constexpr int kHelpTransactionLimits = 11;  // "EDI Transaction Limits"
inline constexpr int kHelpElectronicRemittance = 12;
inline constexpr int kHelpRemittanceTracker = 15;
inline constexpr int kHelpSelectionQuestions = 25;

struct HelpPage {
  int topic;
  std::string_view file;   // in the help folder, "remittance-tracker.html"
  std::string_view title;  // the page's heading
};

// Every page of the help, the contents page "index.html" (the main window)
// first.
std::span<const HelpPage> HelpPages();

// The page of `topic`; the contents page for a topic without one.
const HelpPage& HelpPageOf(int topic);

}  // namespace emc::app
