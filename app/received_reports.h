// The received-report commands of the main window: what filing needs to
// know of the running program, and "&View Reports".

#pragma once

#include "app/startup.h"
#include "reports/report_filing.h"
#include "reports/report_viewer.h"

namespace emc::app {

// The receiver, its folders and the practice option "Separate_Files" as
// the running program holds them; the receiver's "Extension" "ST:" cuts
// received files per transaction set.
reports::ReceiverFiling ReceiverFilingOf(MainWindowState& state);

// The report writers of acknowledgements and claim status responses (an
// acknowledgement's text report and its printed report, shown in
// `preview`, both from one reading of it), and the remittance tracking
// import of every filed 835 into the practice's remittance tables.
reports::ReceivedReportHandlers ReceivedReportHandlersOf(MainWindowState& state,
                                                         reports::ReportViewer& preview);

// The caption of the open-file dialog of "&View Reports".
inline constexpr char kViewReportsCaption[] = "View Reports - Open a Received Report";

// "&View Reports": the open-file dialog in the EMC folder; the chosen file
// is shown in the program's own viewer, unless it is empty: "The file you
// tried to open at " + path + " is EMPTY and cannot be opened.". Viewing
// changes nothing: the file is neither moved, rewritten nor filed again, and
// no other report is touched.
void ViewReportsClick(MainWindowState& state, reports::FilingPorts& ports);

}  // namespace emc::app
