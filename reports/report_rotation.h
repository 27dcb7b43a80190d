// Retiring the text reports of earlier sessions before a session receives
// new ones, so that "RIR13.RPT" always is the third report of the last
// session and no earlier report is lost.
//
// The reports are <code> + n + ".RPT" and "ACK" + n + ".RPT" in the EMC
// folder. Each rotation makes every current report generation 1,
// "<name>.OLD", and moves every older generation one up: ".OLD" becomes
// ".OLD2", ".OLD2" becomes ".OLD3", and so on; generation 50 is the last
// kept. A rotation without current reports changes nothing. No other file
// is touched, and a file whose new name is taken stays as it is.

#pragma once

#include <filesystem>
#include <string_view>

namespace emc::reports {

inline constexpr int kReportGenerations = 50;

void RotateReportFiles(const std::filesystem::path& emc_folder, std::string_view receiver_code);

}  // namespace emc::reports
