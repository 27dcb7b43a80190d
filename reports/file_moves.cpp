#include "reports/file_moves.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "reports/line_reader.h"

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

TextFileWriter::TextFileWriter(const fs::path& path)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_)
    throw std::system_error(errno ? errno : EACCES, std::generic_category(),
                            "cannot write " + path.string());
}

void TextFileWriter::Line(std::string_view line) {
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  out_.write("\r\n", 2);
}

void TextFileWriter::Close() {
  out_.close();
  if (!out_) throw std::system_error(EIO, std::generic_category(), "cannot write " + path_.string());
}

void CopyLines(const fs::path& source, TextFileWriter& writer) {
  LineReader reader(source);
  std::string line;
  while (reader.Next(line)) writer.Line(line);
}

}  // namespace emc::reports
