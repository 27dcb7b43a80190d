// Code sets of a carrier. A practice keeps up to three codes for every
// procedure and diagnosis ("Code 1" to "Code 3" of qzpro and qzdia), and each
// carrier says in its "Procedure Code Set" and "Diagnosis Code Set" which
// column it wants: "2" the second, "3" the third, anything else the first.

#pragma once

#include <string>
#include <string_view>

#include "practice_db/practice_data.h"

namespace emc::x12 {

// "Code 2" for "2", "Code 3" for "3", "Code 1" for every other value.
std::string_view CodeSetColumn(std::string_view code_set);

// The procedure code of tblProcedure as the carrier `carrier_code` takes
// it, cut to its first five characters. The carrier's "Procedure Code Set"
// counts only when tblInsurance stands on that carrier; for any other
// carrier code the first column is taken.
std::string ProcedureCodeForCarrier(db::TdmOrvaneCurrent& practice,
                                    std::string_view carrier_code);

}  // namespace emc::x12
