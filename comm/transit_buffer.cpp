#include "comm/transit_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace emc::comm {

TransitBuffer::TransitBuffer(std::size_t capacity, std::string_view first)
    : buffer_(std::max(capacity, first.size())) {
  std::memcpy(buffer_.data(), first.data(), first.size());
  end_ = first.size();
}

TransitBuffer::Source TransitBuffer::FillFrom(int fd, Kind kind, std::size_t* count) {
  while (!full()) {
    if (end_ == buffer_.size()) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, size());
      end_ -= begin_;
      begin_ = 0;
    }
    const std::size_t room = buffer_.size() - end_;
    const ssize_t n = read(fd, buffer_.data() + end_, room);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      *count += static_cast<std::size_t>(n);
      if (kind == kPipe && static_cast<std::size_t>(n) < room) return Source::kOpen;
      continue;
    }
    if (n == 0) return Source::kEnded;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Source::kOpen;
    return Source::kFailed;
  }
  return Source::kOpen;
}

ssize_t TransitBuffer::DrainTo(int fd) {
  const ssize_t n = write(fd, buffer_.data() + begin_, size());
  if (n > 0) {
    begin_ += static_cast<std::size_t>(n);
    if (begin_ == end_) begin_ = end_ = 0;
  }
  return n;
}

std::string TransitBuffer::Contents() const {
  return std::string(buffer_.data() + begin_, size());
}

}  // namespace emc::comm
