// Names for the cases of parameterised tests, so that ctest and a failing
// test show which case it is rather than the bytes of its parameter.
//
//   INSTANTIATE_TEST_SUITE_P(Rules, FileRootTest, ::testing::ValuesIn(kCases),
//                            testing::ByCaseName());
//
// for cases with a `name` member, or testing::NameFrom(text) in a generator
// of one's own for cases named by their values.

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace emc::testing {

// A test name from `text`: its letters and digits, every other character
// dropped and the letter after it raised; "Empty" for a text without any.
std::string NameFrom(std::string_view text);

struct ByCaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace emc::testing
