#include "practice_db/run_tables.h"

namespace emc::db {

using enum FieldType;

TableDef RunLeaseTableDef() {
  return {kRunLeaseTable,
          {{"Host", kText, 64},
           {"Process ID", kInteger},
           {"Process Start", kText, 24},
           {"User", kText, 32},
           {"Taken", kDateTime}},
          {}};
}

TableDef RunJournalTableDef() {
  return {kRunJournalTable,
          {{"Run ID", kAutoInc},
           {"Receiver", kText, 20},
           {"Run Number", kInteger},
           {"Previous Filename ID", kInteger},
           {"Mode", kText, 3},
           {"State", kText, 10},
           {"Match File", kMemo},
           {"Send File", kMemo},
           // Where a run of an earlier version kept the lines of its file,
           // joined by commas; runs keep them in qzemcrln now, and this
           // field names that table.
           {"Entries", kMemo},
           {"Marked", kInteger},
           {"Batch Number", kInteger},
           {"Started", kDateTime},
           {"Changed", kDateTime}},
          {{"PRIMARY", "RUN ID", true}}};
}

// The lines of a run's file in rows of consecutive lines: "First Line" is
// the position in the file of the row's first line, "Entries" the lines'
// transaction entry numbers joined by commas.
TableDef RunLinesTableDef() {
  return {kRunLinesTable,
          {{"Run ID", kInteger}, {"First Line", kInteger}, {"Entries", kMemo}},
          {{"PRIMARY", "RUN ID;FIRST LINE", true}}};
}

void EnsureTable(Connection& connection, const TableDef& def) {
  if (connection.TableExists(def.name)) return;
  try {
    connection.CreateTable(def);
  } catch (const EngineError&) {
    if (!connection.TableExists(def.name)) throw;
  }
}

}  // namespace emc::db
