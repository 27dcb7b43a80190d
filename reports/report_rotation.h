// Retiring the text reports of earlier sessions before a session receives
// new ones, so that "RIR13.RPT" always is the third report of the last
// session and no earlier report is lost.
//
// The reports are <code> + n + ".RPT" and "ACK" + n + ".RPT" in the EMC
// folder. Each rotation makes every current report generation 1,
// "<name>.RPT1", and moves every older generation one up: ".RPT1" becomes
// ".RPT2", and so on; generation 50 is the last kept. A rotation without
// current reports changes nothing. No other file is touched, and a file
// whose new name is taken stays as it is.
//
// Retired reports have names of their own: "<code><n>.OLD" is the archive of
// sent claim files ("RIR11.OLD" the last file sent), which belongs to the
// claim run alone, and ".OLD" names left by earlier versions of the
// rotation are never renamed or removed either.

#pragma once

#include <filesystem>
#include <string_view>

namespace emc::reports {

inline constexpr int kReportGenerations = 50;

void RotateReportFiles(const std::filesystem::path& emc_folder, std::string_view receiver_code);

// "RIR11.RPT", generation 2 -> "RIR11.RPT2"; generation 0 is the current
// report itself.
std::string RetiredReportName(std::string_view report_stem, int generation);

}  // namespace emc::reports
