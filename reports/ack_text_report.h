// The acknowledgement text report: a received TA1 or 997 (one segment per
// line) as a readable text file, every segment's information in file
// order, with the segments in error looked up in the run's match file
// (match_file.h) to show their loop, chart number and text.

#pragma once

#include <filesystem>

#include "reports/acknowledgement.h"

namespace emc::reports {

// Writes the report of the acknowledgement read to `report` (CR LF lines),
// which is also the file name the report shows. File errors throw
// std::system_error.
void WriteAcknowledgementTextReport(const Acknowledgement& acknowledgement,
                                    const std::filesystem::path& report);

// Reads `acknowledgement` (match files are looked for in `emc_folder`) and
// writes its report.
void WriteAcknowledgementTextReport(const std::filesystem::path& acknowledgement,
                                    const std::filesystem::path& report,
                                    const std::filesystem::path& emc_folder);

}  // namespace emc::reports
