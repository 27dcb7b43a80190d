#include "reports/seekable_line_reader.h"

#include <cerrno>
#include <system_error>

namespace emc::reports {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

SeekableLineReader::SeekableLineReader(const std::filesystem::path& path)
    : path_(path), in_(path, std::ios::binary), buffer_(kBufferSize) {
  if (!in_)
    throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                            "cannot read " + path.string());
}

int SeekableLineReader::Peek() {
  if (position_ == filled_) {
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    filled_ = static_cast<std::size_t>(in_.gcount());
    position_ = 0;
    if (filled_ == 0) return -1;
  }
  return static_cast<unsigned char>(buffer_[position_]);
}

int SeekableLineReader::Get() {
  const int c = Peek();
  if (c >= 0) {
    ++position_;
    ++offset_;
  }
  return c;
}

bool SeekableLineReader::Next(std::string& line) {
  line.clear();
  int c = Get();
  if (c < 0) return false;
  while (c >= 0 && c != '\r' && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = Get();
  }
  if (c == '\r' && Peek() == '\n') Get();
  return true;
}

void SeekableLineReader::Seek(std::uint64_t offset) {
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  if (!in_)
    throw std::system_error(EIO, std::generic_category(), "cannot read " + path_.string());
  position_ = filled_ = 0;
  offset_ = offset;
}

std::string FirstLineStart(const std::filesystem::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                            "cannot read " + path.string());
  std::string start;
  char c;
  while (start.size() < count && in.get(c) && c != '\r' && c != '\n') start.push_back(c);
  return start;
}

}  // namespace emc::reports
