// What the tests of the claim file check do with the text of a sound file
// and the findings of a faulty one.

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace emc::x12 {

// The first occurrence of `from` replaced by `to`: a fault planted in a
// sound file.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "the sound file has no " << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The findings one a line, for a search or a failure message.
inline std::string Joined(const std::vector<std::string>& findings) {
  std::string text;
  for (const std::string& finding : findings) text += finding + "\n";
  return text;
}

}  // namespace emc::x12
