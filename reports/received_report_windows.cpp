#include "reports/received_report_windows.h"

#include <ostream>

namespace emc::reports {

void RecordingReceivedReportWindows::ShowReceivedCount(std::string_view first_line,
                                                       std::string_view second_line) {
  std::vector<std::string> lines{std::string(first_line)};
  if (!second_line.empty()) lines.emplace_back(second_line);
  if (echo_ != nullptr) {
    for (const std::string& line : lines) *echo_ << "Information: " << line << std::endl;
  }
  count_boxes_.push_back(std::move(lines));
}

void RecordingReceivedReportWindows::ShowTextFile(const std::string& path, bool /*wait*/) {
  if (echo_ != nullptr) *echo_ << "Text viewer: " << path << std::endl;
  text_files_.push_back(path);
}

}  // namespace emc::reports
