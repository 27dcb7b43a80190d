#include "practice_db/run_journal.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "practice_db/claim_selection.h"
#include "practice_db/run_tables.h"
#include "practice_db/write_transaction.h"

namespace emc::db {

namespace {

constexpr RunState kStates[] = {RunState::kSelected, RunState::kBuilt, RunState::kSent,
                                RunState::kMarked, RunState::kDiscarded};

RunState StateNamed(std::string_view name) {
  for (RunState state : kStates) {
    if (RunStateName(state) == name) return state;
  }
  throw std::runtime_error("The run journal holds an unknown state \"" + std::string(name) + "\"");
}

// A run's lines are kept this many to a row of the lines table: a file of
// hundreds of thousands of lines is written and read a row at a time, and
// the rows are few to write.
constexpr std::size_t kLinesPerRow = 512;

// What a run's own "Entries" says once its lines are in rows: the name of
// their table. A workstation still on an earlier version reads "Entries"
// as the list of lines; an empty list would have it mark nothing and call
// the run finished, while this text is one it refuses as damaged, so the
// run waits for a workstation that reads the rows.
constexpr std::string_view kLinesAreInRows = kRunLinesTable;

std::string EntriesText(std::span<const std::int64_t> entries) {
  std::string text;
  for (std::int64_t entry : entries) {
    if (!text.empty()) text += ',';
    text += std::to_string(entry);
  }
  return text;
}

std::vector<std::int64_t> EntriesOf(std::string_view text) {
  std::vector<std::int64_t> entries;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    std::int64_t entry = 0;
    const auto [next, error] = std::from_chars(at, end, entry);
    if (error != std::errc()) throw std::runtime_error("The run journal holds a damaged entry list");
    entries.push_back(entry);
    at = next < end && *next == ',' ? next + 1 : next;
  }
  return entries;
}

JournalRun RunAt(Table& journal) {
  JournalRun run;
  run.id = journal.FieldByName("Run ID").AsInteger();
  run.receiver = journal.FieldByName("Receiver").AsString();
  run.run_number = journal.FieldByName("Run Number").AsInteger();
  run.previous_filename_id = journal.FieldByName("Previous Filename ID").AsInteger();
  run.mode = journal.FieldByName("Mode").AsString();
  run.state = StateNamed(journal.FieldByName("State").AsString());
  run.match_file = journal.FieldByName("Match File").AsString();
  run.send_file = journal.FieldByName("Send File").AsString();
  run.marked = journal.FieldByName("Marked").AsInteger();
  run.batch_number = journal.FieldByName("Batch Number").AsInteger();
  run.started = journal.FieldByName("Started").AsDateTime();
  return run;
}

bool Finished(RunState state) { return state == RunState::kMarked || state == RunState::kDiscarded; }

}  // namespace

std::string_view RunStateName(RunState state) {
  switch (state) {
    case RunState::kSelected: return "SELECTED";
    case RunState::kBuilt: return "BUILT";
    case RunState::kSent: return "SENT";
    case RunState::kMarked: return "MARKED";
    case RunState::kDiscarded: return "DISCARDED";
  }
  return "";
}

RunJournal::RunJournal(Connection& connection)
    : connection_(connection), journal_(connection), lines_(connection) {
  EnsureTable(connection_, RunJournalTableDef());
  EnsureTable(connection_, RunLinesTableDef());
  journal_.SetTableName(kRunJournalTable);
  journal_.Open();
  journal_.SetIndexName("PRIMARY");
  lines_.SetTableName(kRunLinesTable);
  lines_.Open();
  lines_.SetIndexName("PRIMARY");
  MoveEarlierVersionsLines();
}

bool RunJournal::AtUnfinishedRun() {
  return !Finished(StateNamed(journal_.FieldByName("State").AsString()));
}

void RunJournal::MoveEarlierVersionsLines() {
  for (journal_.First(); !journal_.Eof(); journal_.Next()) {
    if (!AtUnfinishedRun()) continue;
    const std::string entries = journal_.FieldByName("Entries").AsString();
    if (entries.empty() || entries == kLinesAreInRows) continue;
    const std::int64_t run_id = journal_.FieldByName("Run ID").AsInteger();
    WriteTransaction transaction(connection_);
    Table& journal = AtRun(run_id);
    WriteLines(run_id, EntriesOf(entries));
    journal.Edit();
    journal.FieldByName("Entries").SetString(kLinesAreInRows);
    journal.Post();
    transaction.Commit();
  }
}

JournalRun RunJournal::RunAtCursor() {
  JournalRun run = RunAt(journal_);
  run.lines = LineCount(run.id);
  return run;
}

std::optional<JournalRun> RunJournal::Unfinished() {
  for (journal_.First(); !journal_.Eof(); journal_.Next()) {
    if (AtUnfinishedRun()) return RunAtCursor();
  }
  return std::nullopt;
}

std::optional<JournalRun> RunJournal::Find(std::int64_t run_id) {
  if (!journal_.FindKey({run_id})) return std::nullopt;
  return RunAtCursor();
}

std::int64_t RunJournal::LineCount(std::int64_t run_id) {
  // Every row but the last holds kLinesPerRow lines.
  lines_.SetRange({run_id}, {run_id});
  std::int64_t count = 0;
  if (!lines_.IsEmpty()) {
    lines_.Last();
    count = lines_.FieldByName("First Line").AsInteger() +
            static_cast<std::int64_t>(EntriesOf(lines_.FieldByName("Entries").AsString()).size());
  }
  lines_.CancelRange();
  return count;
}

void RunJournal::WriteLines(std::int64_t run_id, std::span<const std::int64_t> entries) {
  for (std::size_t first = 0; first < entries.size(); first += kLinesPerRow) {
    const std::size_t count = std::min(kLinesPerRow, entries.size() - first);
    lines_.Append();
    lines_.FieldByName("Run ID").SetInteger(run_id);
    lines_.FieldByName("First Line").SetInteger(static_cast<std::int64_t>(first));
    lines_.FieldByName("Entries").SetString(EntriesText(entries.subspan(first, count)));
    lines_.Post();
  }
}

void RunJournal::ReadLines(std::int64_t run_id, std::size_t position, EntryPage& page) {
  page.first = position - position % kLinesPerRow;
  page.entries.clear();
  if (lines_.FindKey({run_id, static_cast<std::int64_t>(page.first)})) {
    page.entries = EntriesOf(lines_.FieldByName("Entries").AsString());
  }
}

Table& RunJournal::AtRun(std::int64_t run_id) {
  if (!journal_.FindKey({run_id})) {
    throw std::runtime_error("Claim run " + std::to_string(run_id) + " is not in the run journal");
  }
  return journal_;
}

JournalRun RunJournal::Reserve(Table& receiver, std::int64_t run_number, std::string_view mode,
                               const base::DateTime& now) {
  WriteTransaction transaction(connection_);
  receiver.Edit();
  JournalRun run;
  run.receiver = receiver.FieldByName("Code").AsString();
  run.previous_filename_id = receiver.FieldByName("Filename ID").AsInteger();
  run.run_number = run_number;
  run.mode = std::string(mode);
  run.started = now;
  receiver.FieldByName("Filename ID").SetInteger(run_number);
  receiver.Post();

  journal_.Append();
  journal_.FieldByName("Receiver").SetString(run.receiver);
  journal_.FieldByName("Run Number").SetInteger(run.run_number);
  journal_.FieldByName("Previous Filename ID").SetInteger(run.previous_filename_id);
  journal_.FieldByName("Mode").SetString(run.mode);
  journal_.FieldByName("State").SetString(RunStateName(RunState::kSelected));
  journal_.FieldByName("Marked").SetInteger(0);
  journal_.FieldByName("Batch Number").SetInteger(0);
  journal_.FieldByName("Started").SetDateTime(now);
  journal_.FieldByName("Changed").SetDateTime(now);
  journal_.Post();
  run.id = journal_.FieldByName("Run ID").AsInteger();
  transaction.Commit();
  return run;
}

void RunJournal::RecordBuilt(JournalRun& run, std::string match_file, std::string send_file,
                             std::span<const std::int64_t> entries, bool delivered) {
  const RunState state = delivered ? RunState::kSent : RunState::kBuilt;
  WriteTransaction transaction(connection_);
  Table& journal = AtRun(run.id);
  journal.Edit();
  journal.FieldByName("State").SetString(RunStateName(state));
  journal.FieldByName("Match File").SetString(match_file);
  journal.FieldByName("Send File").SetString(send_file);
  journal.FieldByName("Entries").SetString(kLinesAreInRows);
  journal.FieldByName("Changed").SetDateTime(connection_.Now());
  journal.Post();
  WriteLines(run.id, entries);
  transaction.Commit();
  run.state = state;
  run.match_file = std::move(match_file);
  run.send_file = std::move(send_file);
  run.lines = static_cast<std::int64_t>(entries.size());
}

void RunJournal::SetState(std::int64_t run_id, RunState state) {
  WriteTransaction transaction(connection_);
  Table& journal = AtRun(run_id);
  journal.Edit();
  journal.FieldByName("State").SetString(RunStateName(state));
  journal.FieldByName("Changed").SetDateTime(connection_.Now());
  journal.Post();
  transaction.Commit();
}

void RunJournal::RecordSent(std::int64_t run_id) { SetState(run_id, RunState::kSent); }
void RunJournal::RecordMarked(std::int64_t run_id) { SetState(run_id, RunState::kMarked); }
void RunJournal::RecordDiscarded(std::int64_t run_id) { SetState(run_id, RunState::kDiscarded); }

void RunJournal::RecordMarkProgress(std::int64_t run_id, std::int64_t marked,
                                    std::int64_t batch_number) {
  Table& journal = AtRun(run_id);
  journal.Edit();
  journal.FieldByName("Marked").SetInteger(marked);
  journal.FieldByName("Batch Number").SetInteger(batch_number);
  journal.FieldByName("Changed").SetDateTime(connection_.Now());
  journal.Post();
}

void RunJournal::Release(const JournalRun& run, Table& receiver) {
  WriteTransaction transaction(connection_);
  Table own(connection_);
  Table* counter = &receiver;
  if (receiver.FieldByName("Code").AsString() != run.receiver) {
    own.SetTableName("qzecr");
    own.Open();
    own.SetIndexName("PRIMARY");
    counter = own.FindKey({run.receiver}) ? &own : nullptr;
  }
  if (counter != nullptr) {
    counter->Edit();
    Field filename_id = counter->FieldByName("Filename ID");
    if (filename_id.AsInteger() == run.run_number) {
      filename_id.SetInteger(run.previous_filename_id);
      counter->Post();
    } else {
      counter->Cancel();
    }
  }
  if (journal_.FindKey({run.id})) journal_.Delete();
  transaction.Commit();
}

void MarkRunBilled(TdmOrvaneCurrent& dm, RunJournal& journal, JournalRun& run) {
  BillingMarks marks{static_cast<std::size_t>(run.lines), static_cast<std::size_t>(run.marked),
                     run.batch_number};
  const ReadEntryPage read = [&journal, run_id = run.id](std::size_t position, EntryPage& page) {
    journal.ReadLines(run_id, position, page);
  };
  try {
    const KeepMarkProgress keep = [&](const BillingMarks& batch) {
      journal.RecordMarkProgress(run.id, static_cast<std::int64_t>(batch.done),
                                 batch.batch_number);
    };
    MarkEntriesBilled(dm, PolicySlotOfPayerMode(run.mode), read, marks, keep);
  } catch (...) {
    run.marked = static_cast<std::int64_t>(marks.done);
    run.batch_number = marks.batch_number;
    throw;
  }
  run.marked = static_cast<std::int64_t>(marks.done);
  run.batch_number = marks.batch_number;
}

}  // namespace emc::db
