// The number a claim run is known by. It names the run's files (the match
// file is this number + ".TCH") and begins every control number of the
// claim file the run writes, so the selection that announces a run and the
// writer that makes it must agree on it to the character.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace emc::db {

// `run_number` (the receiver's "Filename ID" for the run) in decimal,
// followed by the first five characters of the receiver's
// "Unique_Submission_Number" when these are digits that are not all zero
// (7 and "12" give "712").
std::string RunFileNumber(std::int64_t run_number, std::string_view unique_submission_number);

}  // namespace emc::db
