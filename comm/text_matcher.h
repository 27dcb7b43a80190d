// Recognises one of several texts in a stream of characters, without regard
// to letter case, however the stream is cut into reads.
//
// The matcher keeps the last characters seen (as many as the longest text)
// and, after each character, asks whether the kept tail ends with one of the
// texts. A partial match that fails therefore restarts by itself: in
// "lologin" the second "lo" still ends in "login".

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emc::comm {

// "RECEIVE^ready" -> {"RECEIVE", "ready"}. Empty alternatives are dropped.
std::vector<std::string> SplitAlternatives(std::string_view texts, char separator = '^');

class TextMatcher {
 public:
  explicit TextMatcher(std::vector<std::string> alternatives);

  // Adds one character; returns the 1-based index of the alternative that
  // ends with it (the first in the list when several do), else 0.
  int Feed(char c);
  void Reset() { tail_.clear(); }

 private:
  std::vector<std::string> alternatives_;  // in upper case
  std::size_t longest_ = 0;
  std::string tail_;
};

}  // namespace emc::comm
