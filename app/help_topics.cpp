#include "app/help_topics.h"

#include <array>

#include "app/startup.h"
#include "remittance/remittance_tracker.h"

namespace emc::app {

namespace {

// The topics the windows have always had.
static_assert(kHelpMainWindow == kMainWindowHelpContext);
static_assert(kHelpRemittanceTracker == remittance::kTrackerHelpTopic);

constexpr std::array<HelpPage, 13> kPages = {{
    {kHelpMainWindow, "index.html", "The main window"},
    {kHelpSelectionQuestions, "selection-questions.html", "Choosing the claims to send"},
    {kHelpReportPreview, "verification-report.html", "The verification report"},
    {kHelpClaimFileDialog, "claim-file.html", "Creating Electronic Claims File"},
    {kHelpSendLater, "send-later.html", "Send Later"},
    {kHelpRebillDialog, "rebill.html", "Rebill Claims"},
    {kHelpSessionWindow, "session.html", "The transmission session"},
    {kHelpRemittanceTracker, "remittance-tracker.html", "Remittance Tracking Information"},
    {kHelpAcknowledgementReport, "acknowledgement-report.html",
     "The Functional Acknowledgement Report"},
    {kHelpCrosswalk, "crosswalk.html", "Crosswalk of acknowledgement errors"},
    {kHelpReportViewer, "view-reports.html", "View Reports"},
    {kHelpTransactionLimits, "transaction-limits.html", "EDI Transaction Limits"},
    {kHelpElectronicRemittance, "electronic-remittance.html", "Electronic Remittance"},
}};

}  // namespace

std::span<const HelpPage> HelpPages() { return kPages; }

const HelpPage& HelpPageOf(int topic) {
  for (const HelpPage& page : kPages) {
    if (page.topic == topic) return page;
  }
  return kPages.front();
}

}  // namespace emc::app
