#include "reports/segment_per_line.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "reports/file_moves.h"

namespace emc::reports {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The ISA segment is fixed-width: its terminator is character 106.
constexpr std::size_t kIsaLength = 105;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::ifstream OpenForReading(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                            "cannot read " + path.string());
  return in;
}

// Where the received text begins, or nullopt for a file without any text.
std::optional<std::streamoff> TextStart(std::ifstream& in) {
  char head[3] = {};
  in.read(head, 3);
  std::streamoff offset = std::string_view(head, static_cast<std::size_t>(in.gcount())) ==
                                  kByteOrderMark
                              ? 3
                              : 0;
  in.clear();
  in.seekg(offset);
  char c;
  while (in.get(c)) {
    if (!IsBlank(c) && !IsLineEnd(c)) return offset;
    ++offset;
  }
  return std::nullopt;
}

// Cuts the character stream into segments. Each segment is written as one
// line; a segment that starts with "ISA" and a separator is held until its
// 106th character (its terminator) or its line end has been seen.
class SegmentCutter {
 public:
  explicit SegmentCutter(std::ofstream& out) : out_(out) {}

  void Feed(char c) {
    if (IsLineEnd(c)) {
      LineEnd();
      return;
    }
    switch (state_) {
      case State::kBetween:
        if (IsBlank(c) || IsTerminator(c)) return;
        state_ = State::kHead;
        [[fallthrough]];
      case State::kHead:
        if (IsTerminator(c)) {
          EndSegment();
          return;
        }
        held_.push_back(c);
        if (held_.size() == 4) {
          const bool isa = held_.compare(0, 3, "ISA") == 0 &&
                           !std::isalnum(static_cast<unsigned char>(held_[3]));
          if (isa) {
            state_ = State::kIsa;
          } else {
            Release();
            state_ = State::kBody;
          }
        }
        return;
      case State::kIsa:
        if (held_.size() == kIsaLength) {
          terminator_ = c;
          EndSegment();
        } else {
          held_.push_back(c);
        }
        return;
      case State::kBody:
        if (IsTerminator(c)) {
          EndSegment();
        } else {
          out_.put(c);
        }
        return;
    }
  }

  void Finish() {
    if (state_ != State::kBetween) EndSegment();
  }

 private:
  enum class State { kBetween, kHead, kIsa, kBody };

  bool IsTerminator(char c) const { return terminator_ && c == *terminator_; }

  void LineEnd() {
    if (state_ == State::kIsa) {
      // An ISA that ends with its line makes the line ends the terminators;
      // a line end inside it is the wrapping of a fixed-width file.
      if (held_.size() == kIsaLength) {
        terminator_.reset();
        EndSegment();
      }
    } else if (!terminator_ && state_ != State::kBetween) {
      EndSegment();
    }
  }

  void Release() {
    out_.write(held_.data(), static_cast<std::streamsize>(held_.size()));
    held_.clear();
  }

  void EndSegment() {
    Release();
    out_.write("\r\n", 2);
    state_ = State::kBetween;
  }

  std::ofstream& out_;
  std::optional<char> terminator_;
  std::string held_;
  State state_ = State::kBetween;
};

}  // namespace

bool SegmentPerLine(const fs::path& source, const fs::path& target) {
  std::optional<std::streamoff> start;
  {
    std::ifstream in = OpenForReading(source);
    start = TextStart(in);
    if (start) {
      char head[3] = {};
      in.clear();
      in.seekg(*start);
      in.read(head, 3);
      if (std::string_view(head, static_cast<std::size_t>(in.gcount())) != "ISA") return false;
    }
  }
  if (!start) {
    TextReportWriter empty(source);
    empty.Line(kEmptyReportText);
    empty.Close();
    return false;
  }

  std::ifstream in = OpenForReading(source);
  in.seekg(*start);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out)
    throw std::system_error(errno ? errno : EACCES, std::generic_category(),
                            "cannot write " + target.string());
  SegmentCutter cutter(out);
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    for (std::streamsize i = 0; i < got; ++i) cutter.Feed(buffer[static_cast<std::size_t>(i)]);
  }
  cutter.Finish();
  out.close();
  if (!out) throw std::system_error(EIO, std::generic_category(), "cannot write " + target.string());
  return true;
}

}  // namespace emc::reports
