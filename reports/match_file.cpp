#include "reports/match_file.h"


#include "base/ascii_digits.h"
#include "reports/received_segments.h"

namespace emc::reports {
namespace {

constexpr char kFormFeed = '\f';

bool AllDigits(std::string_view text) { return !text.empty() && base::AllAsciiDigits(text); }

// The label before the form feed; a line without one keeps the fixed
// layout (a 20-character label, the form feed in column 21).
std::string_view Label(std::string_view line) {
  const std::size_t feed = line.find(kFormFeed);
  return feed == std::string_view::npos ? Chars(line, 1, 20) : line.substr(0, feed);
}

std::string_view TrimRight(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

std::string_view MatchSegment(std::string_view line) {
  const std::size_t feed = line.find(kFormFeed);
  return feed == std::string_view::npos ? CharsFrom(line, 22) : line.substr(feed + 1);
}

MatchFile::MatchFile(std::filesystem::path path) : path_(std::move(path)), in_(path_, std::ios::binary) {}

std::optional<MatchFile> MatchFile::OpenNumbered(const std::filesystem::path& emc_folder,
                                                 std::string_view number) {
  if (!AllDigits(number)) return std::nullopt;
  std::filesystem::path path = emc_folder / (std::string(number) + ".TCH");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  MatchFile file(std::move(path));
  if (!file.in_) return std::nullopt;
  return file;
}

std::optional<MatchFile> MatchFile::FindByGroup(const std::filesystem::path& emc_folder,
                                                std::string_view group_control_number) {
  if (!AllDigits(group_control_number)) return std::nullopt;
  for (std::size_t length = group_control_number.size() - 1; length > 0; --length) {
    std::optional<MatchFile> file = OpenNumbered(emc_folder, group_control_number.substr(0, length));
    if (file && file->GroupOrdinal(group_control_number) > 0) {
      file->Rewind();
      return file;
    }
  }
  return std::nullopt;
}

void MatchFile::Rewind() {
  in_.clear();
  in_.seekg(0);
  current_line_ = 0;
}

bool MatchFile::ReadLine() {
  if (!std::getline(in_, line_)) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  ++current_line_;
  return true;
}

int MatchFile::FindNth(std::string_view id, int n) {
  Rewind();
  int found = 0;
  while (ReadLine()) {
    const std::string_view segment = MatchSegment(line_);
    if (segment.starts_with(id) && (segment.size() == id.size() || segment[id.size()] == '*') &&
        ++found == n) {
      return current_line_;
    }
  }
  return 0;
}

int MatchFile::GroupOrdinal(std::string_view group_control_number) {
  Rewind();
  int ordinal = 0;
  while (ReadLine()) {
    const std::string_view segment = MatchSegment(line_);
    if (!segment.starts_with("GS*")) continue;
    ++ordinal;
    if (SegmentPieces(segment, '*').Piece(7) == group_control_number) return ordinal;
  }
  return 0;
}

int MatchFile::SetLine(std::string_view group_control_number,
                       std::string_view set_control_number, int ordinal) {
  const bool in_a_group = GroupOrdinal(group_control_number) > 0;
  const std::optional<int> wanted = Number(set_control_number);
  Rewind();
  bool inside = !in_a_group;
  int sets = 0;
  int by_ordinal = 0;
  while (ReadLine()) {
    const std::string_view segment = MatchSegment(line_);
    if (in_a_group && segment.starts_with("GS*")) {
      if (inside) break;  // past the group
      inside = SegmentPieces(segment, '*').Piece(7) == group_control_number;
      continue;
    }
    if (!inside || !segment.starts_with("ST*")) continue;
    const std::string_view control_number = SegmentPieces(segment, '*').Piece(3);
    if (control_number == set_control_number || (wanted && Number(control_number) == wanted)) {
      return current_line_;
    }
    if (++sets == ordinal) by_ordinal = current_line_;
  }
  return by_ordinal;
}

std::optional<MatchLine> MatchFile::LineAt(int n) {
  if (n < 1) return std::nullopt;
  if (n < current_line_ || (n == current_line_ && !in_)) Rewind();
  while (current_line_ < n) {
    if (!ReadLine()) return std::nullopt;
  }
  const std::string_view label = Label(line_);
  MatchLine line;
  line.loop = std::string(Chars(label, 5, 11));
  line.chart = std::string(TrimRight(CharsFrom(label, 12)));
  line.segment = std::string(MatchSegment(line_));
  return line;
}

}  // namespace emc::reports
