// The dual-taxonomy table "qzDualTaxonomy.adt": one row per payer ("CODE",
// the insurance carrier code; "PAYERNAME"; "VALUE"), read by the practice
// data module. Older practices do not have it, so the start-up makes it as a
// free table in the practice folder when it is missing.

#pragma once

#include <string_view>

#include "base/user_interface.h"

namespace emc::app {

// The statement that makes the table.
inline constexpr char kCreateDualTaxonomyTable[] =
    "CREATE TABLE qzDualTaxonomy(\"CODE\" Char(5), \"PAYERNAME\" Char(45), \"VALUE\" Char(1));";

// Makes the table in the folder of `practice_folder_argument` (a folder, or
// the path of the dictionary file) unless a file "qzDualTaxonomy.adt" of any
// letter case lies there; an existing table is never touched. A folder that
// may not be written gives the information message about missing rights and
// start-up goes on; any other engine error is passed over in silence, as the
// table only matters to practices that bill with two taxonomies. An empty
// argument names no folder, and nothing is made.
void CreateDualTaxonomyTableIfMissing(std::string_view practice_folder_argument,
                                      base::UserInterface& ui);

}  // namespace emc::app
