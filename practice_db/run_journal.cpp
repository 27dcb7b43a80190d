#include "practice_db/run_journal.h"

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

std::string EntriesText(const std::vector<std::int64_t>& entries) {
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
  run.entries = EntriesOf(journal.FieldByName("Entries").AsString());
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

RunJournal::RunJournal(Connection& connection) : connection_(connection), journal_(connection) {
  EnsureTable(connection_, RunJournalTableDef());
  journal_.SetTableName(kRunJournalTable);
  journal_.Open();
  journal_.SetIndexName("PRIMARY");
}

std::optional<JournalRun> RunJournal::Unfinished() {
  for (journal_.First(); !journal_.Eof(); journal_.Next()) {
    const JournalRun run = RunAt(journal_);
    if (!Finished(run.state)) return run;
  }
  return std::nullopt;
}

std::optional<JournalRun> RunJournal::Find(std::int64_t run_id) {
  if (!journal_.FindKey({run_id})) return std::nullopt;
  return RunAt(journal_);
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
                             std::vector<std::int64_t> entries, bool delivered) {
  const RunState state = delivered ? RunState::kSent : RunState::kBuilt;
  WriteTransaction transaction(connection_);
  Table& journal = AtRun(run.id);
  journal.Edit();
  journal.FieldByName("State").SetString(RunStateName(state));
  journal.FieldByName("Match File").SetString(match_file);
  journal.FieldByName("Send File").SetString(send_file);
  journal.FieldByName("Entries").SetString(EntriesText(entries));
  journal.FieldByName("Changed").SetDateTime(connection_.Now());
  journal.Post();
  transaction.Commit();
  run.state = state;
  run.match_file = std::move(match_file);
  run.send_file = std::move(send_file);
  run.entries = std::move(entries);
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
  BillingMarks marks{run.entries, static_cast<std::size_t>(run.marked), run.batch_number};
  try {
    MarkEntriesBilled(dm, PolicySlotOfPayerMode(run.mode), marks, [&](const BillingMarks& batch) {
      journal.RecordMarkProgress(run.id, static_cast<std::int64_t>(batch.done),
                                 batch.batch_number);
    });
  } catch (...) {
    run.marked = static_cast<std::int64_t>(marks.done);
    run.batch_number = marks.batch_number;
    throw;
  }
  run.marked = static_cast<std::int64_t>(marks.done);
  run.batch_number = marks.batch_number;
}

}  // namespace emc::db
