#include "reports/report_viewer.h"

#include <ostream>
#include <utility>

namespace emc::reports {

void RecordingReportViewer::ShowModal(PreparedReport report) {
  ++times_shown_;
  if (echo_ != nullptr) {
    *echo_ << kPreviewCaption << ": " << report.page_count()
           << (report.page_count() == 1 ? " page" : " pages") << std::endl;
  }
  if (keep_) shown_.push_back(std::move(report));
}

}  // namespace emc::reports
