#include "reports/received_segments.h"

#include <cerrno>
#include <charconv>
#include <system_error>

namespace emc::reports {

std::string_view Chars(std::string_view line, std::size_t first, std::size_t last) {
  if (first == 0 || first > line.size() || last < first) return {};
  return line.substr(first - 1, last - first + 1);
}

std::string_view CharsFrom(std::string_view line, std::size_t first) {
  return Chars(line, first, line.size());
}

char CharAt(std::string_view line, std::size_t position) {
  return position == 0 || position > line.size() ? '\0' : line[position - 1];
}

ReceivedFormat ReceivedFormat::FromFirstLine(std::string_view first_line) {
  return {CharAt(first_line, 4), CharAt(first_line, 105), CharAt(first_line, 106)};
}

std::string_view ReceivedFormat::Segment(std::string_view line) const {
  if (terminator != '\0' && !line.empty() && line.back() == terminator) line.remove_suffix(1);
  return line;
}

bool ReceivedFormat::Is(std::string_view line, std::string_view id,
                        std::string_view qualifier) const {
  if (element == '\0' || !line.starts_with(id)) return false;
  line.remove_prefix(id.size());
  if (line.empty() || line.front() != element) return false;
  if (qualifier.empty()) return true;
  line.remove_prefix(1);
  return line.starts_with(qualifier) && line.size() > qualifier.size() &&
         line[qualifier.size()] == element;
}

namespace {

// The `k`-th (from 1) text between separators, and how many there are.
std::string_view NthPiece(std::string_view text, char separator, std::size_t k) {
  std::size_t start = 0;
  for (std::size_t n = 1; n < k; ++n) {
    const std::size_t next = text.find(separator, start);
    if (next == std::string_view::npos) return {};
    start = next + 1;
  }
  return text.substr(start, text.find(separator, start) - start);
}

std::size_t PieceCount(std::string_view text, char separator) {
  std::size_t count = 1;
  for (char c : text) count += c == separator;
  return count;
}

}  // namespace

SegmentPieces::SegmentPieces(std::string_view segment, char separator)
    : segment_(segment), separator_(separator), count_(PieceCount(segment, separator)) {}

std::string_view SegmentPieces::Piece(std::size_t k) const {
  return k == 0 || k > count_ ? std::string_view() : NthPiece(segment_, separator_, k);
}

std::string_view SegmentPieces::PieceOrLast(std::size_t k) const {
  return Piece(k > count_ ? count_ : k);
}

std::string_view Component(std::string_view element, char separator, std::size_t k) {
  if (k == 0 || k > PieceCount(element, separator)) return {};
  return NthPiece(element, separator, k);
}

std::string_view ComponentOrLast(std::string_view element, char separator, std::size_t k) {
  const std::size_t count = PieceCount(element, separator);
  return NthPiece(element, separator, k > count ? count : k);
}

LineReader::LineReader(const std::filesystem::path& path) : path_(path), in_(path, std::ios::binary) {
  if (!in_) throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
}

bool LineReader::Next(std::string& line) {
  if (!std::getline(in_, line)) {
    if (in_.bad()) {
      throw std::system_error(errno, std::generic_category(), "cannot read " + path_.string());
    }
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void LineReader::Rewind() {
  in_.clear();
  in_.seekg(0);
}

TextReportWriter::TextReportWriter(const std::filesystem::path& path)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
}

void TextReportWriter::Line(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.write("\r\n", 2);
}

void TextReportWriter::Close() {
  out_.close();
  if (!out_) throw std::system_error(errno, std::generic_category(), "cannot write " + path_.string());
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

std::string_view WithoutLeadingZeros(std::string_view text) {
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace emc::reports
