#include "reports/received_file_split.h"

#include <cctype>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/file_moves.h"
#include "reports/filed_names.h"
#include "reports/seekable_line_reader.h"
#include "reports/segment_per_line.h"

namespace emc::reports {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kIsaLength = 105;

// Whether `line` is the segment `id`: the identifier followed by a
// separator (not by a letter or digit, so that "SE" is not "SEQ").
bool IsSegment(std::string_view line, std::string_view id) {
  if (line.substr(0, id.size()) != id) return false;
  return line.size() == id.size() || !std::isalnum(static_cast<unsigned char>(line[id.size()]));
}

bool IsTrailer(std::string_view line) { return IsSegment(line, "GE") || IsSegment(line, "IEA"); }

// The envelope a transaction set cut out of its file is wrapped in.
struct Envelope {
  std::string isa;
  std::string group;
};

// A piece of a prepared file still to be written: the lines of the working
// copy of file `source` from `offset` on.
struct Piece {
  int source;
  std::uint64_t offset;
  std::optional<Envelope> wrap;
  int number;
};

class Splitter {
 public:
  Splitter(const fs::path& base, int count, bool by_transaction_set)
      : base_(base), count_(count), by_set_(by_transaction_set) {}

  int Run() {
    std::deque<Piece> pieces;
    for (int n = 1; n <= count_; ++n) {
      if (MakeWorkingCopy(n)) pieces.push_back(Piece{n, 0, std::nullopt, n});
    }
    const int received = count_;
    while (!pieces.empty()) {
      const Piece piece = pieces.front();
      pieces.pop_front();
      if (std::optional<Piece> rest = Write(piece)) pieces.push_back(*rest);
    }
    for (int n = 1; n <= received; ++n) RemoveIfPresent(NumberedPath(base_, n, ".TMP"));
    return count_;
  }

 private:
  fs::path WorkingCopy(int n) const { return NumberedPath(base_, n, ".TMP"); }

  bool MakeWorkingCopy(int n) {
    const fs::path received = NumberedPath(base_, n, ".RPT");
    const fs::path copy = WorkingCopy(n);
    RemoveIfPresent(copy);
    std::error_code ignored;
    if (!fs::exists(received, ignored)) return false;
    if (!SegmentPerLine(received, copy)) {
      TextReportWriter writer(copy);
      CopyLines(received, writer);
      writer.Close();
    }
    return true;
  }

  // A piece after the end of an interchange is kept only when it holds two
  // lines or more, not all of them trailers.
  bool WorthAPiece(int source, std::uint64_t offset) const {
    SeekableLineReader reader(WorkingCopy(source));
    reader.Seek(offset);
    std::string line;
    int lines = 0;
    bool content = false;
    while (reader.Next(line)) {
      if (line.empty()) continue;
      ++lines;
      content = content || !IsTrailer(line);
      if (lines >= 2 && content) return true;
    }
    return false;
  }

  // Writes `piece` as base + number + ".RPT" and returns the piece cut off
  // after it, if any.
  std::optional<Piece> Write(const Piece& piece) {
    SeekableLineReader reader(WorkingCopy(piece.source));
    reader.Seek(piece.offset);
    TextReportWriter out(NumberedPath(base_, piece.number, ".RPT"));

    std::string isa;
    std::string group;
    bool first = true;
    if (piece.wrap) {
      isa = piece.wrap->isa;
      group = piece.wrap->group;
      out.Line(isa);
      out.Line(group);
      first = false;
    }
    // The trailers received are held back while they may yet be replaced.
    bool synthetic_trailers = by_set_ && piece.wrap.has_value();
    std::vector<std::string> held;
    bool after_set = false;
    bool after_interchange = false;
    std::optional<Piece> rest;

    std::string line;
    for (std::uint64_t offset = reader.offset(); reader.Next(line); offset = reader.offset()) {
      if (line.empty()) continue;
      if (first) {
        first = false;
        if (IsSegment(line, "ISA")) {
          isa = line.substr(0, kIsaLength);
          group = DefaultGroup(isa);
        }
        out.Line(line);
        continue;
      }
      const bool interchange = IsSegment(line, "ISA");
      if (interchange || after_interchange) {
        if (interchange) by_set_ = false;
        if (WorthAPiece(piece.source, offset)) rest = Piece{piece.source, offset, std::nullopt, 0};
        break;
      }
      const bool cutting_sets = by_set_ && !isa.empty();
      if (cutting_sets && IsSegment(line, "GS")) group = line;
      if (cutting_sets && after_set) {
        if (IsSegment(line, "ST")) {
          rest = Piece{piece.source, offset, Envelope{isa, group}, 0};
          synthetic_trailers = true;
          break;
        }
        if (IsTrailer(line) || IsSegment(line, "GS")) {
          after_interchange = IsSegment(line, "IEA");
          held.push_back(line);
          continue;
        }
      }
      if (IsSegment(line, "IEA")) after_interchange = true;
      if (cutting_sets && IsSegment(line, "SE")) after_set = true;
      out.Line(line);
    }

    if (synthetic_trailers) {
      const char separator = isa.size() > 3 ? isa[3] : '*';
      out.Line(std::string("GE") + separator + "1" + separator);
      out.Line(std::string("IEA") + separator + "1" + separator +
               (isa.size() > 90 ? isa.substr(90, 9) : std::string()));
    } else {
      for (const std::string& kept : held) out.Line(kept);
    }
    out.Close();
    if (rest) rest->number = ++count_;
    return rest;
  }

  static std::string DefaultGroup(std::string_view isa) {
    const char separator = isa.size() > 3 ? isa[3] : '*';
    return std::string("GS") + separator + "HP" + separator + "00000";
  }

  fs::path base_;
  int count_;
  bool by_set_;
};

}  // namespace

int SplitReceivedFiles(const fs::path& base, int count, bool by_transaction_set) {
  return Splitter(base, count, by_transaction_set).Run();
}

}  // namespace emc::reports
