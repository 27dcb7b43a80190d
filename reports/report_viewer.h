// Where a prepared report is shown to the person: the program's modal
// preview window (caption "Preview Report"), from which the person pages
// through the report and prints it. The claims logic shows reports only
// through this interface; the Qt preview lives in gui/.
//
// RecordingReportViewer stands in for the window where there is no person
// (tests, emctool): it keeps every report it was asked to show, and may say
// so on a stream.

#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

#include "reports/prepared_report.h"

namespace emc::reports {

inline constexpr std::string_view kPreviewCaption = "Preview Report";

class ReportViewer {
 public:
  virtual ~ReportViewer() = default;
  // Returns once the person has closed the preview. The viewer takes the
  // report over: a large batch makes a large report.
  virtual void ShowModal(PreparedReport report) = 0;
};

class RecordingReportViewer : public ReportViewer {
 public:
  // Writes "Preview Report: <n> page(s)" for each report shown (nullptr:
  // nowhere).
  void SetEcho(std::ostream* out) { echo_ = out; }
  // Off: the reports are counted, not kept (shown() stays empty).
  void SetKeepReports(bool keep) { keep_ = keep; }

  void ShowModal(PreparedReport report) override;

  // The reports shown and kept, in order.
  const std::vector<PreparedReport>& shown() const { return shown_; }
  int times_shown() const { return times_shown_; }

 private:
  std::vector<PreparedReport> shown_;
  int times_shown_ = 0;
  bool keep_ = true;
  std::ostream* echo_ = nullptr;
};

}  // namespace emc::reports
