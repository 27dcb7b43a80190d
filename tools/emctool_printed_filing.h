// How emctool files received reports: the report previews and the received
// report windows are printed on the standard output instead of shown, and
// documents are named instead of opened.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "reports/received_report_windows.h"
#include "reports/report_filing.h"
#include "reports/report_viewer.h"

namespace emc::tools {

class PrintedFiling {
 public:
  explicit PrintedFiling(app::MainWindowState& state);
  PrintedFiling(const PrintedFiling&) = delete;
  PrintedFiling& operator=(const PrintedFiling&) = delete;

  // The ports filing works through; they refer to this object.
  reports::FilingPorts Ports();

 private:
  // Documents are named, not opened: a headless run has nobody to read them.
  class PrintedDocuments : public base::ProgramRunner {
   public:
    bool RunAndWait(const std::vector<std::string>& /*command*/) override { return false; }
    bool OpenDocument(std::string_view path) override;
  };

  app::MainWindowState& state_;
  reports::RecordingReportViewer preview_;
  reports::RecordingReceivedReportWindows windows_;
  PrintedDocuments documents_;
};

}  // namespace emc::tools
