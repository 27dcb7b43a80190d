// The claim status text report: a received claim status response (277,
// one segment per line) as a readable text file, one labelled line for
// each segment of interest (payer, provider, insured, patient, claim trace
// and number, status, service lines, dates); other segments are left out
// and codes are shown as received.

#pragma once

#include <filesystem>

namespace emc::reports {

// Writes the report of `response` to `report` (CR LF lines). Always writes
// the report, if only its two heading lines. File errors throw
// std::system_error.
void WriteClaimStatusReport(const std::filesystem::path& response,
                            const std::filesystem::path& report);

}  // namespace emc::reports
