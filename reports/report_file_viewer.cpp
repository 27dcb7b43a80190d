#include "reports/report_file_viewer.h"

#include <system_error>

#include "reports/file_moves.h"

namespace emc::reports {

namespace fs = std::filesystem;

void NormalizeLineBreaks(const fs::path& path) {
  fs::path rewritten = path;
  rewritten += ".crlf";
  TextReportWriter writer(rewritten);
  CopyLines(path, writer);
  writer.Close();
  std::error_code failed;
  fs::rename(rewritten, path, failed);
  if (failed) {
    std::error_code ignored;
    fs::remove(rewritten, ignored);
    throw std::system_error(failed, "cannot rewrite " + path.string());
  }
}

namespace {

bool ReadyToView(const std::string& path, base::UserInterface& ui) {
  std::error_code ignored;
  if (!fs::is_regular_file(path, ignored)) {
    ui.Error("File " + path + " not found.");
    return false;
  }
  NormalizeLineBreaks(path);
  return true;
}

}  // namespace

void ReportFileViewer::ViewFile(const std::string& path) const {
  if (!ReadyToView(path, ui)) return;
  if (!programs.OpenDocument(path)) windows.ShowTextFile(path, /*wait=*/false);
}

void ReportFileViewer::ViewFileAndWait(const std::string& path) const {
  if (ReadyToView(path, ui)) windows.ShowTextFile(path, /*wait=*/true);
}

}  // namespace emc::reports
