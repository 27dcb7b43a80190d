#include "reports/acknowledgement.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace emc::reports {

namespace {

class AcknowledgementReading {
 public:
  explicit AcknowledgementReading(const std::filesystem::path& emc_folder)
      : emc_folder_(emc_folder) {}

  Acknowledgement Read(const std::filesystem::path& path) {
    LineReader in(path);
    std::string line;
    if (!in.Next(line)) return std::move(read_);
    read_.format = ReceivedFormat::FromFirstLine(line);
    read_.first_line = line;
    while (in.Next(line)) Segment(std::string(read_.format.Segment(line)));
    return std::move(read_);
  }

 private:
  // The n-th element of a segment: the text after its n-th separator.
  std::string_view Element(std::string_view segment, std::size_t n) const {
    return SegmentPieces(segment, read_.format.element).Piece(n + 1);
  }

  void Segment(std::string segment) {
    const ReceivedFormat& f = read_.format;
    if (f.Is(segment, "TA1")) {
      InterchangeResponse response{std::move(segment), {}};
      std::optional<MatchFile> named =
          MatchFile::OpenNumbered(emc_folder_, WithoutLeadingZeros(Chars(response.segment, 5, 13)));
      if (named) response.match_file = named->path().string();
      if (!match_ && named) UseMatchFile(std::move(named));
      read_.interchanges.push_back(std::move(response));
    } else if (f.Is(segment, "ST")) {
      read_.groups.push_back({std::move(segment), {}, {}, {}, {}});
    } else if (f.Is(segment, "AK1")) {
      GroupResponse* group = read_.groups.empty() ? nullptr : &read_.groups.back();
      if (group == nullptr || !group->segment.empty() || !group->sets.empty() ||
          !group->group_acknowledgement.empty()) {
        group = &read_.groups.emplace_back();
      }
      group->segment = std::move(segment);
      if (!match_ && first_group_response_) {
        std::optional<MatchFile> found =
            MatchFile::FindByGroup(emc_folder_, Element(group->segment, 2));
        if (found) {
          group->match_file_found = found->path().string();
          UseMatchFile(std::move(found));
        }
      }
      first_group_response_ = false;
    } else if (f.Is(segment, "AK2")) {
      Group().sets.push_back({std::move(segment), {}, {}});
    } else if (f.Is(segment, "AK3")) {
      SetResponse& set = Set();
      set.notes.push_back({std::move(segment), {}, {}, {}});
      LookUp(set.notes.back());
    } else if (f.Is(segment, "AK4")) {
      SetResponse& set = Set();
      if (set.notes.empty()) set.notes.emplace_back();
      set.notes.back().elements.push_back(std::move(segment));
    } else if (f.Is(segment, "AK5")) {
      Set().acknowledgement = std::move(segment);
    } else if (f.Is(segment, "AK9")) {
      Group().group_acknowledgement = std::move(segment);
    }
  }

  GroupResponse& Group() {
    if (read_.groups.empty()) read_.groups.emplace_back();
    return read_.groups.back();
  }

  SetResponse& Set() {
    GroupResponse& group = Group();
    if (group.sets.empty()) group.sets.emplace_back();
    return group.sets.back();
  }

  void UseMatchFile(std::optional<MatchFile> file) {
    match_ = std::move(file);
    read_.match_file = match_->path().string();
  }

  // The match-file line the note's position points at, counted from its
  // set's ST. A position is a number of digits; one so large that the line
  // would lie past any file points at none.
  void LookUp(SegmentNote& note) {
    if (!match_) return;
    const std::optional<int> position = Number(Element(note.segment, 2));
    if (!position) return;
    const GroupResponse& group = read_.groups.back();
    const SetResponse& set = group.sets.back();
    const int ordinal = static_cast<int>(group.sets.size());
    int st_line = match_->SetLine(Element(group.segment, 2), Element(set.segment, 2), ordinal);
    if (st_line == 0) st_line = kFirstSetLine;
    const std::int64_t target = std::int64_t{st_line} + *position - 1;
    if (target > INT_MAX) return;
    note.match_line = static_cast<int>(target);
    note.match = match_->LineAt(*note.match_line);
  }

  // Without its set in the match file, a position counts from line 3, the
  // ST of a file with one group and one set.
  static constexpr int kFirstSetLine = 3;

  const std::filesystem::path& emc_folder_;
  Acknowledgement read_;
  std::optional<MatchFile> match_;
  bool first_group_response_ = true;
};

}  // namespace

Acknowledgement ReadAcknowledgement(const std::filesystem::path& path,
                                    const std::filesystem::path& emc_folder) {
  return AcknowledgementReading(emc_folder).Read(path);
}

}  // namespace emc::reports
