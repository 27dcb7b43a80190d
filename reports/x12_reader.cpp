#include "reports/x12_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace emc::reports {
namespace {

// Large enough that a read or write call costs nothing beside the bytes it
// moves, small enough that memory stays flat.
constexpr std::size_t kChunkSize = 1 << 20;

constexpr std::size_t kIsaLength = 105;  // the ISA segment without its terminator

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void ThrowFileError(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

File OpenForReading(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) ThrowFileError("cannot open", path);
  return file;
}

// Reads the file in chunks; fails loudly on a read error rather than
// treating it as the end.
class ChunkReader {
 public:
  ChunkReader(std::FILE* file, const std::filesystem::path& path)
      : file_(file), path_(path), buffer_(kChunkSize) {}

  // The next chunk; empty at the end of the file.
  std::string_view Next() {
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (got == 0 && std::ferror(file_)) ThrowFileError("cannot read", path_);
    return {buffer_.data(), got};
  }

 private:
  std::FILE* file_;
  const std::filesystem::path& path_;
  std::vector<char> buffer_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The first CR or LF of `text` (npos when none), at memchr's speed.
std::size_t FindLineBreak(std::string_view text) {
  const void* cr = std::memchr(text.data(), '\r', text.size());
  const void* lf = std::memchr(text.data(), '\n', text.size());
  const char* first = static_cast<const char*>(cr == nullptr ? lf
                                                : lf == nullptr ? cr
                                                                : std::min(cr, lf));
  return first == nullptr ? std::string_view::npos : static_cast<std::size_t>(first - text.data());
}

// Where the first line starts and what the rules need to know of it,
// found without holding more than a chunk of the file.
struct FirstLine {
  bool found = false;
  std::uint64_t start = 0;   // byte offset of the "I" of "ISA"
  std::uint64_t length = 0;  // characters up to the line break
  std::string head;          // its first 106 characters at most
  bool only_line = true;     // nothing but blanks follows it
};

FirstLine ProbeFirstLine(std::FILE* file, const std::filesystem::path& path) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  enum class Phase { kLeading, kLine, kAfter } phase = Phase::kLeading;
  FirstLine line;
  ChunkReader reader(file, path);
  std::uint64_t offset = 0;
  for (std::string_view chunk = reader.Next(); !chunk.empty(); chunk = reader.Next()) {
    std::size_t i = 0;
    if (offset == 0 && chunk.starts_with(kByteOrderMark)) i = kByteOrderMark.size();
    for (; i < chunk.size(); ++i) {
      const char c = chunk[i];
      switch (phase) {
        case Phase::kLeading:
          if (IsBlank(c) || IsLineBreak(c)) continue;
          phase = Phase::kLine;
          line.found = true;
          line.start = offset + i;
          [[fallthrough]];
        case Phase::kLine: {
          if (line.head.size() <= kIsaLength) {
            if (IsLineBreak(c)) {
              phase = Phase::kAfter;
            } else {
              line.head.push_back(c);
              ++line.length;
            }
            continue;
          }
          // The rest of a long first line (all of a one-line file) is only
          // measured.
          const std::size_t end = FindLineBreak(chunk.substr(i));
          line.length += std::min(end, chunk.size() - i);
          if (end == std::string_view::npos) {
            i = chunk.size();
          } else {
            i += end;
            phase = Phase::kAfter;
          }
          continue;
        }
        case Phase::kAfter:
          if (IsBlank(c) || IsLineBreak(c)) continue;
          line.only_line = false;
          return line;
      }
    }
    offset += chunk.size();
  }
  return line;
}

// Buffered output under a temporary name that becomes the output's name
// only once everything is written.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path)
      : path_(path), temporary_(path.string() + ".part"), file_(std::fopen(temporary_.c_str(), "wb")) {
    if (!file_) ThrowFileError("cannot write", temporary_);
    buffer_.resize(kChunkSize);
  }
  ~OutputFile() {
    if (file_) {
      file_.reset();
      std::error_code ignored;
      std::filesystem::remove(temporary_, ignored);
    }
  }

  void Put(char c) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = c;
  }
  void Put(std::string_view text) {
    for (char c : text) Put(c);
  }
  // Space for at least one byte; write there, then Advance by what was
  // written (at most Room().size()).
  std::span<char> Room() {
    if (used_ == buffer_.size()) Flush();
    return std::span<char>(buffer_).subspan(used_);
  }
  void Advance(std::size_t written) { used_ += written; }

  void Commit() {
    Flush();
    if (std::fflush(file_.get()) != 0) ThrowFileError("cannot write", temporary_);
    if (std::fclose(file_.release()) != 0) ThrowFileError("cannot write", temporary_);
    std::filesystem::rename(temporary_, path_);
  }

 private:
  void Flush() {
    if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, file_.get()) != used_) {
      ThrowFileError("cannot write", temporary_);
    }
    used_ = 0;
  }

  std::filesystem::path path_;
  std::filesystem::path temporary_;
  File file_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// The separator replacements of a line as one table: each step replaces
// every occurrence of one character, and the later steps see what the
// earlier ones made, so the table applies them in order to every byte.
std::array<char, 256> ReplacementTable(const X12Separators& separators, bool replace_terminator) {
  const auto replace = [](char& c, char from, char to) {
    if (c == from) c = to;
  };
  std::array<char, 256> table;
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    if (!separators.standard) {
      if (separators.element == '*' || separators.element == ':') {
        replace(c, separators.component, ':');
        replace(c, separators.element, '*');
      } else {
        replace(c, separators.element, '*');
        replace(c, separators.component, ':');
      }
    }
    if (replace_terminator) replace(c, separators.terminator, '~');
    table[byte] = c;
  }
  return table;
}

// The bytes that end a run of segment text: line breaks, and in a one-line
// file the terminator.
std::array<bool, 256> SpecialBytes(char terminator, bool split) {
  std::array<bool, 256> special{};
  special[static_cast<unsigned char>('\r')] = true;
  special[static_cast<unsigned char>('\n')] = true;
  if (split) special[static_cast<unsigned char>(terminator)] = true;
  return special;
}

// The segments of the file from the start of its first line to the output.
// A one-line file is cut at its terminators (the first character of a
// segment never cuts, so two terminators in a row make no empty segment);
// otherwise every line is a segment (or, for a wrapped file, a piece of
// one). Blanks before a segment and blank segments are dropped.
class SegmentWriter {
 public:
  SegmentWriter(OutputFile& out, const X12Separators& separators, bool split_one_line,
                bool replace_terminator, bool join_lines)
      : out_(out),
        table_(ReplacementTable(separators, replace_terminator)),
        special_(SpecialBytes(separators.terminator, split_one_line)),
        split_(split_one_line),
        append_tilde_(!replace_terminator),
        join_(join_lines) {}

  // Takes the next bytes; false once the one line of a split file has
  // ended (what follows is blank).
  bool Take(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const char c = bytes[i];
      if (special_[static_cast<unsigned char>(c)]) {
        ++i;
        if (IsLineBreak(c)) {
          EndSegment();
          if (split_) return false;
          continue;
        }
        if (!at_segment_start_) {  // a terminator that cuts
          EndSegment();
          continue;
        }
        // A terminator that begins a segment is text of it.
        at_segment_start_ = false;
        in_indent_ = false;
        wrote_segment_ = true;
        out_.Put(table_[static_cast<unsigned char>(c)]);
        continue;
      }
      at_segment_start_ = false;
      if (in_indent_ && IsBlank(c)) {
        ++i;
        continue;
      }
      in_indent_ = false;
      wrote_segment_ = true;
      // The segment's text up to the next line break or terminator, by the
      // table, straight into the output buffer.
      const std::span<char> room = out_.Room();
      const std::size_t end = i + std::min(room.size(), bytes.size() - i);
      std::size_t j = i;
      for (; j < end && !special_[static_cast<unsigned char>(bytes[j])]; ++j) {
        room[j - i] = table_[static_cast<unsigned char>(bytes[j])];
      }
      out_.Advance(j - i);
      i = j;
    }
    return true;
  }

  void Finish() {
    EndSegment();
    if (join_) out_.Put("\r\n");
  }

 private:
  void EndSegment() {
    if (wrote_segment_) {
      if (append_tilde_) out_.Put('~');
      if (!join_) out_.Put("\r\n");
    }
    at_segment_start_ = true;
    in_indent_ = true;
    wrote_segment_ = false;
  }

  OutputFile& out_;
  const std::array<char, 256> table_;
  const std::array<bool, 256> special_;
  const bool split_;
  const bool append_tilde_;
  const bool join_;
  bool at_segment_start_ = true;
  bool in_indent_ = true;
  bool wrote_segment_ = false;
};

}  // namespace

std::optional<X12Separators> DetectSeparators(std::string_view first_line) {
  const std::string_view text = first_line.substr(0, kIsaLength + 1);
  const auto upper = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
  if (text.size() < 3 || upper(text[0]) != 'I' || upper(text[1]) != 'S' || upper(text[2]) != 'A') {
    return std::nullopt;
  }
  const auto accepted = [](char c) { return kX12SeparatorCharacters.find(c) != std::string_view::npos; };
  if (text.size() < 4 || !accepted(text[3])) return std::nullopt;
  if (text.size() < kIsaLength || !accepted(text[kIsaLength - 1])) return std::nullopt;

  X12Separators separators;
  separators.element = text[3];
  separators.component = text[kIsaLength - 1];
  if (text.size() == kIsaLength + 1) {
    separators.terminator = text[kIsaLength];
    return separators;
  }
  // The ISA ends with the line, and so does every segment: the terminator
  // only has to differ from the separators.
  separators.standard = separators.element == '*' && separators.component == ':';
  if (!separators.standard) {
    for (const char candidate : std::string_view("^_|\\<>#@")) {
      if (candidate != separators.element && candidate != separators.component) {
        separators.terminator = candidate;
      }
    }
  }
  return separators;
}

TX12Obj::TX12Obj(std::filesystem::path input_path, bool join_lines,
                 std::filesystem::path output_path)
    : input_path_(std::move(input_path)),
      output_path_(std::move(output_path)),
      join_lines_(join_lines) {}

bool TX12Obj::Normalize() {
  File input = OpenForReading(input_path_);
  const FirstLine first = ProbeFirstLine(input.get(), input_path_);
  if (!first.found) return false;
  const std::optional<X12Separators> separators = DetectSeparators(first.head);
  if (!separators) return false;
  separators_ = *separators;
  if (first.only_line && first.length <= kIsaLength) return false;

  // A one-line file is cut into segments of which the first is the bare
  // ISA, so "~" is appended to every one; otherwise a first line that holds
  // the terminator says the terminators are in the text.
  const bool split = first.only_line;
  const bool replace_terminator = !split && first.length > kIsaLength;

  if (fseeko(input.get(), static_cast<off_t>(first.start), SEEK_SET) != 0) {
    ThrowFileError("cannot read", input_path_);
  }
  OutputFile out(output_path_);
  SegmentWriter writer(out, separators_, split, replace_terminator, join_lines_);
  ChunkReader reader(input.get(), input_path_);
  for (std::string_view chunk = reader.Next(); !chunk.empty(); chunk = reader.Next()) {
    if (!writer.Take(chunk)) break;
  }
  writer.Finish();
  input.reset();
  out.Commit();
  return true;
}

}  // namespace emc::reports
