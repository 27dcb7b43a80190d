#include "x12_837/claim_notes.h"

namespace emc::x12 {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The note that begins at `start` of `line` with a tag of `tag_size`
// characters: up to the next tag behind it, or to the end of the line.
std::string NoteAt(const std::string& line, std::size_t start, std::size_t tag_size) {
  std::size_t end = start + tag_size;
  while (end < line.size() &&
         !(line[end] == '@' && end + 1 < line.size() && IsAsciiLetter(line[end + 1]))) {
    ++end;
  }
  return line.substr(start, end - start);
}

}  // namespace

TaggedNotes::TaggedNotes(std::string_view memo) {
  std::string line;
  for (std::size_t i = 0; i < memo.size(); ++i) {
    const char c = memo[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
      lines_.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  lines_.push_back(std::move(line));
}

std::string TaggedNotes::Find(std::string_view tag) const {
  if (tag.empty()) return {};
  for (const std::string& line : lines_) {
    const std::size_t at = line.find(tag);
    if (at != std::string::npos) return NoteAt(line, at, tag.size());
  }
  return {};
}

std::string TaggedNotes::ContractNote() const {
  // Empty lines before it add nothing to the memo's text.
  for (const std::string& line : lines_) {
    if (line.empty()) continue;
    return line.starts_with(kContractTag) ? NoteAt(line, 0, kContractTag.size()) : std::string();
  }
  return {};
}

}  // namespace emc::x12
