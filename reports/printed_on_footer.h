// The page footer that the program's printed reports share: "Printed on"
// with the moment of printing on the left, the page number on the right.

#pragma once

#include "base/datetime.h"
#include "reports/banded_report.h"

namespace emc::reports {

// Adds the footer band "PageFooter" (texts "lblPrintedOn" and
// "lblPageNumber") to `report`.
void AddPrintedOnFooter(BandedReport& report, const base::DateTime& printed_at);

}  // namespace emc::reports
