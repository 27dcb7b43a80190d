// The names under which filing keeps files. Numbers in them are never
// zero-padded: report 3 of the session is "ANSI3.RPT", and a remittance
// file received on 2 February at 09:05 as the first of its run is
// "339051.ERA" (day 33, hour 9, minute 5, count 1).

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/datetime.h"

namespace emc::reports {

// `base` + n + `extension`: NumberedPath(".../EMC/ANSI", 3, ".RPT") is
// ".../EMC/ANSI3.RPT".
std::filesystem::path NumberedPath(const std::filesystem::path& base, int n,
                                   std::string_view extension);

// Day of the year (1 January is 1), hour and minute of `now`, unpadded.
std::string DatedStem(const base::DateTime& now);

// folder/`prefix` + `stem` + n + `extension` for the first n from `first` up
// whose file does not exist yet. Two files received in the same minute, in
// one run or in two, keep apart this way.
std::filesystem::path FreeDatedPath(const std::filesystem::path& folder, std::string_view prefix,
                                    std::string_view stem, int first, std::string_view extension);

// The name under which a file whose sender named it `received_name` is
// kept: its last component only, "\" and "/" both counting as separators,
// so that the sender never chooses the folder. "" when nothing usable is
// left ("", ".", "..").
std::string StoredNameOf(std::string_view received_name);

}  // namespace emc::reports
