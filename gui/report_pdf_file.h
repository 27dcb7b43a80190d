// A prepared report as a PDF file, for code that runs without windows
// (emctool): the Qt painting of gui/report_painter.h behind a plain C++
// call. Where the process has no Qt application yet, one is made for the
// call on the offscreen platform, so no display is needed.

#pragma once

#include <string>

#include "reports/prepared_report.h"

namespace emc::gui {

// False when the file cannot be written.
bool WriteReportPdfFile(const reports::PreparedReport& report, const std::string& path);

}  // namespace emc::gui
