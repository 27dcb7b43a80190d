#include "reports/file_moves.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "reports/seekable_line_reader.h"

namespace emc::reports {

namespace fs = std::filesystem;

bool MoveFile(const fs::path& from, const fs::path& to) {
  std::error_code failed;
  if (fs::exists(to, failed) || !fs::is_regular_file(from, failed)) return false;
  fs::rename(from, to, failed);
  if (!failed) return true;
  // Another file system: the remittance folder of a payee may lie anywhere.
  if (failed != std::errc::cross_device_link) return false;
  if (!fs::copy_file(from, to, fs::copy_options::none, failed)) return false;
  if (fs::remove(from, failed)) return true;
  fs::remove(to, failed);
  return false;
}

void RemoveIfPresent(const fs::path& path) {
  std::error_code failed;
  fs::remove(path, failed);
  if (failed) throw std::system_error(failed, "cannot delete " + path.string());
}

void CopyLines(const fs::path& source, TextReportWriter& writer) {
  SeekableLineReader reader(source);
  std::string line;
  while (reader.Next(line)) writer.Line(line);
}

}  // namespace emc::reports
