#include "comm/text_matcher.h"

#include <algorithm>

#include "base/ascii_text.h"

namespace emc::comm {

std::vector<std::string> SplitAlternatives(std::string_view texts, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = texts.find(separator, start);
    std::string_view part = texts.substr(start, end == std::string_view::npos ? end : end - start);
    if (!part.empty()) parts.emplace_back(part);
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

TextMatcher::TextMatcher(std::vector<std::string> alternatives)
    : alternatives_(std::move(alternatives)) {
  for (std::string& text : alternatives_) {
    text = base::UpperCaseAscii(text);
    longest_ = std::max(longest_, text.size());
  }
}

int TextMatcher::Feed(char c) {
  if (longest_ == 0) return 0;
  tail_.push_back(base::UpperAscii(c));
  if (tail_.size() > longest_) tail_.erase(0, tail_.size() - longest_);
  const std::string_view tail = tail_;
  for (std::size_t i = 0; i < alternatives_.size(); ++i) {
    if (!alternatives_[i].empty() && tail.ends_with(alternatives_[i])) {
      tail_.clear();
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

}  // namespace emc::comm
