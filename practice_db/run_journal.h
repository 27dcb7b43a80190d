// The run journal: what each claim run has done so far, kept in the practice
// database (table "qzemcrun") so that the run after a crash knows what is
// left to do and never sends the same claims twice.
//
// A run moves through these states, each written in one transaction with
// the change it records:
//
//   SELECTED   the run has its number: the receiver's "Filename ID" was
//              advanced in the same transaction. No file yet.
//   BUILT      the file to send and its match file are made; the journal
//              holds their names and the transaction entries of the file
//              (its lines, in table "qzemcrln" a row of them at a time).
//   SENT       the file has reached the receiver (a no-dial mode's file is
//              delivered as soon as it is made). Its lines and claims are
//              to be marked as billed; "Marked" counts the entries done.
//   MARKED     the marking step is done (in test mode it writes no marks).
//   DISCARDED  the person dropped a BUILT file that was never sent.
//
// A run that ends before its file is made gives its number back (Release):
// the counter returns to where it was and the run leaves the journal, so a
// run number belongs only to a run that wrote its file. The session that
// delivers a file records that with one call, RecordSent.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "practice_db/claim_selection.h"
#include "practice_db/practice_data.h"

namespace emc::db {

enum class RunState { kSelected, kBuilt, kSent, kMarked, kDiscarded };

// "SELECTED", "BUILT", "SENT", "MARKED", "DISCARDED".
std::string_view RunStateName(RunState state);

struct JournalRun {
  std::int64_t id = 0;                    // "Run ID"
  std::string receiver;                   // the receiver key of the run
  std::int64_t run_number = 0;            // the "Filename ID" the run uses
  std::int64_t previous_filename_id = 0;  // the counter before the run took its number
  std::string mode;                       // "PRI" or "SEC": the payer marked
  RunState state = RunState::kSelected;
  std::string match_file;
  std::string send_file;
  std::int64_t lines = 0;                 // how many lines the file has
  std::int64_t marked = 0;                // its first `marked` lines are marked as billed
  std::int64_t batch_number = 0;          // the claims' batch number, once marking began
  base::DateTime started;
};

class RunJournal {
 public:
  // Makes the journal's tables when the practice has none. The lines of an
  // unfinished run that an earlier version kept in the run's record move
  // into rows, so that every run reads its lines one way.
  explicit RunJournal(Connection& connection);

  // The run of the practice that is neither MARKED nor DISCARDED, if any
  // (there is at most one while runs take the lease).
  std::optional<JournalRun> Unfinished();
  std::optional<JournalRun> Find(std::int64_t run_id);

  // Gives the run of `receiver` (the run receiver's record, on which the
  // data set stands) its number: advances "Filename ID" to `run_number` and
  // records the run as SELECTED, both in one transaction.
  JournalRun Reserve(Table& receiver, std::int64_t run_number, std::string_view mode,
                     const base::DateTime& now);

  // SELECTED -> BUILT with the files and the entries of the file's lines,
  // in file order; straight to SENT for a file that is `delivered` by being
  // made (a no-dial mode).
  void RecordBuilt(JournalRun& run, std::string match_file, std::string send_file,
                   std::span<const std::int64_t> entries, bool delivered);

  // The lines of run `run_id`'s file around line `position` (counted from
  // 0, below the run's `lines`): a row of them, read from the database.
  void ReadLines(std::int64_t run_id, std::size_t position, EntryPage& page);

  // BUILT -> SENT. The one call a transmission session makes once the
  // receiver has the file.
  void RecordSent(std::int64_t run_id);

  // Inside the transaction of a batch of marks: how far marking has come.
  void RecordMarkProgress(std::int64_t run_id, std::int64_t marked, std::int64_t batch_number);

  // SENT -> MARKED.
  void RecordMarked(std::int64_t run_id);

  // BUILT -> DISCARDED.
  void RecordDiscarded(std::int64_t run_id);

  // A SELECTED run that made no file: the counter of `receiver` goes back
  // to the run's previous value (unless something else moved it since) and
  // the run leaves the journal.
  void Release(const JournalRun& run, Table& receiver);

 private:
  Table& AtRun(std::int64_t run_id);
  bool AtUnfinishedRun();
  JournalRun RunAtCursor();
  std::int64_t LineCount(std::int64_t run_id);
  void WriteLines(std::int64_t run_id, std::span<const std::int64_t> entries);
  void MoveEarlierVersionsLines();
  void SetState(std::int64_t run_id, RunState state);

  Connection& connection_;
  Table journal_;
  Table lines_;
};

// Marks the lines of `run` that are not marked yet, and their claims, as
// billed (MarkEntriesBilled with the run's batch number), the journal's
// "Marked" committing with each batch; `run` follows. A failure leaves the
// journal saying how far marking came.
void MarkRunBilled(TdmOrvaneCurrent& dm, RunJournal& journal, JournalRun& run);

}  // namespace emc::db
