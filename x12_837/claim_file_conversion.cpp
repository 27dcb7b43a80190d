#include "x12_837/claim_file_conversion.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>
#include <system_error>

#include "base/file_modes.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

[[noreturn]] void ThrowFileError(int error, const char* action, const std::filesystem::path& path) {
  throw std::system_error(error != 0 ? error : EIO, std::generic_category(),
                          std::string(action) + " \"" + path.string() + "\"");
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

// A file written under a temporary name beside its final one, which takes
// the final name only once all of it is on the disk (Commit); dropped
// without Commit, it leaves nothing.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path path)
      : path_(std::move(path)), temporary_(path_.string() + ".XXXXXX") {
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) ThrowFileError(errno, "Cannot create", path_);
  }
  ~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
  }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view content) { WriteAll(fd_, content, path_); }

  void Commit() {
    if (::fsync(fd_) != 0) ThrowFileError(errno, "Cannot write", path_);
    // mkstemp makes the file private to its owner; the output is a file of
    // the folder, as open as the umask and the folder allow.
    ::fchmod(fd_, base::ModeWithin(path_.parent_path(), 0666));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) ThrowFileError(errno, "Cannot write", path_);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
      ThrowFileError(errno, "Cannot replace", path_);
    }
    committed_ = true;
    SyncFolder(path_.parent_path());
  }

 private:
  std::filesystem::path path_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

// One line of the working file (without its line feed) as the match file
// has it.
void AppendMatchLine(std::string_view line, std::string& out) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  out += UpperCase(line);
  out += "\r\n";
}

// One line of the match file (without its line feed) as the file to send
// has it: what follows the trace label, a carriage return becoming "~".
void AppendSendLine(std::string_view line, std::string& out) {
  const std::size_t label_end = line.find('\f');
  if (label_end == std::string_view::npos) return;
  std::string segment(line.substr(label_end + 1));
  for (char& c : segment) {
    if (c == '\r') c = '~';
  }
  out += UpperCase(segment);
}

template <typename AppendLine>
std::string ConvertText(std::string_view text, AppendLine append_line) {
  std::string out;
  out.reserve(text.size() + 2);
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    append_line(text.substr(0, lf), out);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return out;
}

// Converts a file line by line into another, written atomically. The
// files of a large batch run to hundreds of megabytes: neither is held
// whole.
template <typename AppendLine>
void ConvertFile(const std::filesystem::path& input, const std::filesystem::path& output,
                 AppendLine append_line) {
  constexpr std::size_t kWriteSize = 1 << 20;
  errno = 0;
  std::ifstream in(input, std::ios::binary);
  if (!in) ThrowFileError(errno, "Cannot open", input);
  AtomicFile out(output);
  std::string line;
  std::string converted;
  converted.reserve(kWriteSize + 4096);
  while (std::getline(in, line)) {
    append_line(line, converted);
    if (converted.size() >= kWriteSize) {
      out.Write(converted);
      converted.clear();
    }
  }
  if (in.bad()) ThrowFileError(errno, "Cannot read", input);
  out.Write(converted);
  out.Commit();
}

}  // namespace

std::string MatchFileText(std::string_view working_text) {
  return ConvertText(working_text, AppendMatchLine);
}

std::string SendFileText(std::string_view match_text) {
  return ConvertText(match_text, AppendSendLine);
}

void WriteMatchFile(const std::filesystem::path& working_file,
                    const std::filesystem::path& match_file) {
  ConvertFile(working_file, match_file, AppendMatchLine);
}

void WriteSendFile(const std::filesystem::path& match_file,
                   const std::filesystem::path& send_file) {
  ConvertFile(match_file, send_file, AppendSendLine);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
  AtomicFile file(path);
  file.Write(content);
  file.Commit();
}

}  // namespace emc::x12
