// The catalogue of a practice's tables: every table file of the practice
// dictionary with its fields in stored order and its indexes.
//
// The practice-management product owns these tables and the claims program
// only opens them, but a new practice (emctool init-practice, the test
// fixtures) has to lay them out exactly as the product does, so the one
// description lives here and everything that creates a practice reads it.
//
// Field names are kept exactly as the product spells them: blanks, "#", "/"
// and the mixture of "Diagnosis Code 1" and "Diagnosis_Code5" included.
// Index keys name the fields in upper case; the engine matches both without
// regard to case.

#pragma once

#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace emc::db {

// Every table of the practice dictionary, in the order CreatePracticeTables
// creates them: the product's tables, then the password table "qzpwd" and the
// security table "qzsec" of the sign-on.
const std::vector<TableDef>& PracticeTables();

// The dictionary table of that name, without regard to case and with or
// without ".adt"; nullptr when the dictionary has no such table.
const TableDef* FindPracticeTable(std::string_view table_name);

// The custom case data table "qzccd". A practice that bills ambulance
// transport keeps it as a free table file "qzccd.adt" beside the dictionary;
// it is not part of the dictionary and a new practice does not have it.
const TableDef& CustomCaseDataTable();

// Creates every table of PracticeTables() with its indexes on `connection`
// (connected to a new, empty dictionary).
void CreatePracticeTables(Connection& connection);

}  // namespace emc::db
