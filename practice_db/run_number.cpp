#include "practice_db/run_number.h"

#include <algorithm>

namespace emc::db {

std::string RunFileNumber(std::int64_t run_number, std::string_view unique_submission_number) {
  std::string text = std::to_string(run_number);
  const std::string_view first_five = unique_submission_number.substr(0, 5);
  // Only digits may extend the number: a sign or any other character would
  // make a control number that is not a number.
  const bool digits =
      !first_five.empty() && std::all_of(first_five.begin(), first_five.end(),
                                         [](char c) { return c >= '0' && c <= '9'; });
  if (digits && first_five.find_first_not_of('0') != std::string_view::npos) {
    text += first_five;
  }
  return text;
}

}  // namespace emc::db
