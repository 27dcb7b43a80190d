// Opening a text report for the person: in the platform's editor for text
// files, or, when none can be started, in the program's own text viewer.

#pragma once

#include <filesystem>
#include <string>

#include "base/platform.h"
#include "base/user_interface.h"
#include "reports/received_report_windows.h"

namespace emc::reports {

// Rewrites `path` with CR LF line ends (the editors of the practice's
// workstations show a lone LF or CR as nothing).
void NormalizeLineBreaks(const std::filesystem::path& path);

struct ReportFileViewer {
  base::UserInterface& ui;
  base::ProgramRunner& programs;
  ReceivedReportWindows& windows;

  // A missing file gives the error box "File " + path + " not found.";
  // otherwise the line ends are normalised and the file is opened without
  // waiting.
  void ViewFile(const std::string& path) const;
  // The same, but returns only when the person has closed the viewer; the
  // program's own viewer is used, as the platform's opener does not wait
  // for its editor.
  void ViewFileAndWait(const std::string& path) const;
};

}  // namespace emc::reports
