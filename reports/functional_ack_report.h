// The functional acknowledgement report: a received TA1 or 997 (one
// segment per line) as the printed "Electronic Claims Functional
// Acknowledgement Report (ANSI 997)", shown in the report preview.
//
// The report decodes the interchange header, the TA1 and every AK1 to AK9
// into words, and for each segment in error looks up the segment in the
// run's match file (match_file.h) to show the patient's chart number, the
// loop and a copy of the segment. The match file is the one the TA1's
// interchange control number names, else the one holding the first AK1's
// group; without one the details say "The .TCH file that matches this
// report was not found.".
//
// The report is laid out from one reading of the acknowledgement
// (acknowledgement.h), which the acknowledgement text report is made from
// too: a group response that acknowledges several transaction sets prints
// each set with only its own segments in error and its own acknowledgement.
//
// Bands, in print order: "PageHeader"; "Title" once (the interchange and,
// with a TA1, the submission); per acknowledged transaction set a
// "GroupBlock" (its control number, AK202; the first one a TA1's note), a
// "Detail" per segment in error (140 units high; 25 and empty for a set
// without errors) and a "GroupFooter" (the set's acknowledgement, and under
// the last set of a group response the group's acknowledgement and set
// counts; 25 units high without them); "PageFooter".

#pragma once

#include <filesystem>
#include <string_view>

#include "base/datetime.h"
#include "reports/acknowledgement.h"
#include "reports/prepared_report.h"

namespace emc::reports {

// The report of the acknowledgement read, whose page header names
// `report_file_name` (the text report's name), printed at `printed_at`.
PreparedReport PrepareFunctionalAckReport(const Acknowledgement& acknowledgement,
                                          std::string_view report_file_name,
                                          const base::DateTime& printed_at);

// Reads `acknowledgement` (match files are looked for in `emc_folder`) and
// prepares its report. A file that cannot be read throws std::system_error.
PreparedReport PrepareFunctionalAckReport(const std::filesystem::path& acknowledgement,
                                          std::string_view report_file_name,
                                          const std::filesystem::path& emc_folder,
                                          const base::DateTime& printed_at);

}  // namespace emc::reports
