// The tables a claim run keeps for itself in the practice database: the run
// lease "qzemclck" (run_lease.h), the run journal "qzemcrun" and the lines
// of each journal run's file "qzemcrln" (run_journal.h). They are not
// practice tables of the practice program: a practice gets them the first
// time a claim run needs them.

#pragma once

#include "engine/engine.h"

namespace emc::db {

inline constexpr char kRunLeaseTable[] = "qzemclck";
inline constexpr char kRunJournalTable[] = "qzemcrun";
inline constexpr char kRunLinesTable[] = "qzemcrln";

TableDef RunLeaseTableDef();
TableDef RunJournalTableDef();
TableDef RunLinesTableDef();

// Makes the table of `def` unless the connection reaches one of that name.
// Two workstations may make it at once; the one that comes second finds it.
void EnsureTable(Connection& connection, const TableDef& def);

}  // namespace emc::db
