// Where emctool's report commands put a prepared report instead of the
// preview window: a PDF file, a text file, or the standard output.

#pragma once

#include <string>

#include "reports/prepared_report.h"

namespace emc::tools {

// Writes `report` to `pdf` or, failing that, to `text`; with neither, its
// text goes to the standard output. A written file is announced as
// "<title>: N pages written to FILE". Returns the command's exit code: 0, or
// 1 after "emctool: cannot write FILE".
int WriteReportOutput(const reports::PreparedReport& report, const std::string& pdf,
                      const std::string& text, const char* title);

}  // namespace emc::tools
