// The CAS segment of one adjustment group of a remittance row, for loop
// 2320 (the claim's row in tblEOBClaimLevel, five groups "1 ..." to
// "5 ...") and loop 2430 (a line's row in tblEOBTransLevel, one group).
// Received and created rows are written alike.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace emc::x12 {

// CAS of the group whose fields are `prefix` + "Group Code", `prefix` +
// "Reason Code 1" ... "Reason Code 6", "Amount 1" ... and "Units 1" ...
// (prefix "" for a line row, "2 " for group 2 of a claim row); nullopt
// when the group code or its first reason code is empty.
//
// The first amount is written even when zero ("0"), its units as stored
// ("0" when stored as zero, empty when never filled). A later reason's
// amount and units are left empty when zero: a quantity without a reason
// and amount before it is not allowed. The segment is trimmed of blanks
// and stripped of trailing separators only, so that an amount of 100
// stays 100.
std::optional<std::string> AdjustmentSegment(db::DataSet& row, std::string_view prefix);

}  // namespace emc::x12
