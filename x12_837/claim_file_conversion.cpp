#include "x12_837/claim_file_conversion.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/file_modes.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

[[noreturn]] void ThrowFileError(int error, const char* action, const std::filesystem::path& path) {
  throw std::system_error(error != 0 ? error : EIO, std::generic_category(),
                          std::string(action) + " \"" + path.string() + "\"");
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowFileError(errno, "Cannot open", path);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowFileError(errno, "Cannot read", path);
  return content;
}

void WriteAll(int fd, std::string_view content, const std::filesystem::path& path) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, "Cannot write", path);
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Forces the folder's entry of a renamed file to the disk. Some file systems
// refuse fsync on a folder; the file's own content is already safe then.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string MatchFileText(std::string_view working_text) {
  std::string out;
  out.reserve(working_text.size() + 2);
  while (!working_text.empty()) {
    const std::size_t lf = working_text.find('\n');
    std::string_view line = working_text.substr(0, lf);
    working_text.remove_prefix(lf == std::string_view::npos ? working_text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out += UpperCase(line);
    out += "\r\n";
  }
  return out;
}

std::string SendFileText(std::string_view match_text) {
  std::string out;
  out.reserve(match_text.size());
  bool copying = false;  // after a line's form feed, up to its line feed
  for (char c : match_text) {
    if (!copying) {
      if (c == '\f') copying = true;
    } else if (c == '\n') {
      copying = false;
    } else if (c == '\r') {
      out.push_back('~');
    } else {
      out.push_back(c);
    }
  }
  return UpperCase(out);
}

void WriteMatchFile(const std::filesystem::path& working_file,
                    const std::filesystem::path& match_file) {
  WriteFileAtomically(match_file, MatchFileText(ReadWholeFile(working_file)));
}

void WriteSendFile(const std::filesystem::path& match_file,
                   const std::filesystem::path& send_file) {
  WriteFileAtomically(send_file, SendFileText(ReadWholeFile(match_file)));
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) ThrowFileError(errno, "Cannot create", path);
  bool open = true;
  try {
    WriteAll(fd, content, path);
    if (::fsync(fd) != 0) ThrowFileError(errno, "Cannot write", path);
    // mkstemp makes the file private to its owner; the output is a file of
    // the folder, as open as the umask and the folder allow.
    ::fchmod(fd, base::ModeWithin(path.parent_path(), 0666));
    open = false;
    if (::close(fd) != 0) ThrowFileError(errno, "Cannot write", path);
  } catch (...) {
    if (open) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ThrowFileError(error, "Cannot replace", path);
  }
  SyncFolder(path.parent_path());
}

}  // namespace emc::x12
