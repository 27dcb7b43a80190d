// The windows of received-report filing, apart from message boxes and the
// report preview: the box that counts the reports received (TformTrans)
// and the program's own text viewer, which shows a report when the
// platform has no editor to open it with. The Qt windows live in gui/.
//
// RecordingReceivedReportWindows stands in where there is no person (tests,
// emctool): it keeps what it was asked to show and may print it.

#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace emc::reports {

class ReceivedReportWindows {
 public:
  virtual ~ReceivedReportWindows() = default;

  // TformTrans, modal: caption "Information", `first_line` and, unless it
  // is empty, `second_line`, and an "OK" button.
  virtual void ShowReceivedCount(std::string_view first_line, std::string_view second_line) = 0;

  // The text file `path` in the program's own viewer; `wait`: modal, until
  // the person closes it.
  virtual void ShowTextFile(const std::string& path, bool wait) = 0;
};

class RecordingReceivedReportWindows : public ReceivedReportWindows {
 public:
  // Writes "Information: <line>" for each line of the count box and
  // "Text viewer: <path>" for each file shown (nullptr: nowhere).
  void SetEcho(std::ostream* out) { echo_ = out; }

  void ShowReceivedCount(std::string_view first_line, std::string_view second_line) override;
  void ShowTextFile(const std::string& path, bool wait) override;

  // The lines of every count box shown, in order (a hidden second line is
  // not kept).
  const std::vector<std::vector<std::string>>& count_boxes() const { return count_boxes_; }
  const std::vector<std::string>& text_files() const { return text_files_; }

 private:
  std::vector<std::vector<std::string>> count_boxes_;
  std::vector<std::string> text_files_;
  std::ostream* echo_ = nullptr;
};

}  // namespace emc::reports
