#include "reports/report_viewer.h"

#include <ostream>

namespace emc::reports {

void RecordingReportViewer::ShowModal(const PreparedReport& report) {
  shown_.push_back(report);
  if (echo_ != nullptr) {
    *echo_ << kPreviewCaption << ": " << report.page_count()
           << (report.page_count() == 1 ? " page" : " pages") << std::endl;
  }
}

}  // namespace emc::reports
