// Bytes on their way from one non-blocking descriptor to another: what a
// protocol program wrote that the line has not taken yet, or what the line
// brought that the program has not read yet.
//
// Reads land straight in the buffer and writes leave from it, with no copy
// in between; taking bytes from the front moves an offset, and the bytes
// left move down only when a read needs the room.

#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace emc::comm {

class TransitBuffer {
 public:
  // Holds `capacity` bytes, or more when `first` (bytes that go before any
  // that are read) is longer.
  explicit TransitBuffer(std::size_t capacity, std::string_view first = {});

  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return begin_ == end_; }
  bool full() const { return size() >= buffer_.size(); }

  // A pipe hands out all it holds in one read, so a read that brings less
  // than asked leaves it dry. A terminal hands out at most its line
  // discipline's buffer (4 KB) a read, and a further read finds the bytes
  // that came meanwhile.
  enum Kind { kPipe, kTerminal };
  enum class Source { kOpen, kEnded, kFailed };
  // Reads what `fd` holds until it is dry or the buffer is full; adds the
  // number of bytes read to *count. kEnded at end of file; kFailed when a
  // read fails (errno tells why).
  Source FillFrom(int fd, Kind kind, std::size_t* count);
  // Writes as much as `fd` takes at once; the number written, or -1 with
  // errno (EAGAIN when it takes nothing now).
  ssize_t DrainTo(int fd);

  void Clear() { begin_ = end_ = 0; }
  std::string Contents() const;

 private:
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace emc::comm
