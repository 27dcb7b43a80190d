// The two tables a claim run keeps for itself in the practice database:
// the run lease "qzemclck" (run_lease.h) and the run journal "qzemcrun"
// (run_journal.h). They are not practice tables of the practice program:
// a practice gets them the first time a claim run needs them.

#pragma once

#include "engine/engine.h"

namespace emc::db {

inline constexpr char kRunLeaseTable[] = "qzemclck";
inline constexpr char kRunJournalTable[] = "qzemcrun";

TableDef RunLeaseTableDef();
TableDef RunJournalTableDef();

// Makes the table of `def` unless the connection reaches one of that name.
// Two workstations may make it at once; the one that comes second finds it.
void EnsureTable(Connection& connection, const TableDef& def);

}  // namespace emc::db
