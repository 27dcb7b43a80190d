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

// The report writers of acknowledgements and claim status responses, the
// printed acknowledgement report shown in `preview`, and the remittance
// tracking import of every filed 835 into the practice's remittance tables.
reports::ReceivedReportHandlers ReceivedReportHandlersOf(MainWindowState& state,
                                                         reports::ReportViewer& preview);

// "&View Reports": the open-file dialog in the EMC folder; a chosen file is
// filed as a received one ("ANSIView"), unless it is empty: "The file you
// tried to open at " + path + " is EMPTY and cannot be opened.". A file
// error shows its message and ends the command.
void ViewReportsClick(MainWindowState& state, reports::FilingPorts& ports);

}  // namespace emc::app
