// The run journal's record of a file's lines: kept in rows of the lines
// table, read back a row at a time, counted for each run apart.

#include "practice_db/run_journal.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "practice_db/new_practice.h"
#include "practice_db/run_tables.h"
#include "tests/support/scratch_folder.h"

namespace emc::db {
namespace {

const base::DateTime kNow{{2024, 3, 5}, 10, 30, 0, 0};

class RunJournalTest : public ::testing::Test {
 protected:
  RunJournalTest()
      : connection_(CreatePractice(folder_.Sub("practice"), SecuritySettings{})),
        receiver_(*connection_) {
    receiver_.SetTableName("qzecr");
    receiver_.Open();
    receiver_.SetIndexName("PRIMARY");
    receiver_.Append();
    receiver_.FieldByName("Code").SetString("RIR1");
    receiver_.FieldByName("Filename ID").SetInteger(6);
    receiver_.Post();
  }

  // A run of `lines` lines recorded as built.
  JournalRun BuiltRun(RunJournal& journal, const std::vector<std::int64_t>& lines) {
    const std::int64_t number = receiver_.FieldByName("Filename ID").AsInteger() + 1;
    JournalRun run = journal.Reserve(receiver_, number, "PRI", kNow);
    journal.RecordBuilt(run, "7.TCH", "RIR1.XMT", lines, false);
    return run;
  }

  testing::ScratchFolder folder_;
  std::unique_ptr<Connection> connection_;
  Table receiver_;
};

std::vector<std::int64_t> Entries(int count, std::int64_t first) {
  std::vector<std::int64_t> entries;
  for (int i = 0; i < count; ++i) entries.push_back(first + 3 * i);
  return entries;
}

TEST_F(RunJournalTest, ALargeFilesLinesAreReadBackInFileOrder) {
  RunJournal journal(*connection_);
  const std::vector<std::int64_t> entries = Entries(1300, 100000);
  const JournalRun run = BuiltRun(journal, entries);
  EXPECT_EQ(run.lines, 1300);

  const std::optional<JournalRun> found = RunJournal(*connection_).Find(run.id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->state, RunState::kBuilt);
  EXPECT_EQ(found->lines, 1300);

  std::vector<std::int64_t> read;
  EntryPage page;
  while (read.size() < entries.size()) {
    journal.ReadLines(run.id, read.size(), page);
    ASSERT_EQ(page.first, read.size());
    ASSERT_FALSE(page.entries.empty());
    read.insert(read.end(), page.entries.begin(), page.entries.end());
  }
  EXPECT_EQ(read, entries);

  // A line in the middle of a page is on the page read for it.
  journal.ReadLines(run.id, 700, page);
  ASSERT_LE(page.first, 700u);
  ASSERT_LT(700 - page.first, page.entries.size());
  EXPECT_EQ(page.entries[700 - page.first], entries[700]);
}

TEST_F(RunJournalTest, EachRunCountsItsOwnLines) {
  RunJournal journal(*connection_);
  const JournalRun first = BuiltRun(journal, Entries(600, 1));
  journal.RecordDiscarded(first.id);
  const JournalRun second = BuiltRun(journal, Entries(5, 5000));
  const JournalRun empty = BuiltRun(journal, {});

  EXPECT_EQ(journal.Find(first.id)->lines, 600);
  EXPECT_EQ(journal.Find(second.id)->lines, 5);
  EXPECT_EQ(journal.Find(empty.id)->lines, 0);
  const std::optional<JournalRun> unfinished = journal.Unfinished();
  ASSERT_TRUE(unfinished);
  EXPECT_EQ(unfinished->id, second.id);
  EXPECT_EQ(unfinished->lines, 5);
}

// A workstation on an earlier version reads the lines from the run's own
// record; it must find there something it refuses, never an empty list
// that it would mark as nothing and call the run finished.
TEST_F(RunJournalTest, TheRunsOwnRecordNamesWhereItsLinesAre) {
  RunJournal journal(*connection_);
  const JournalRun run = BuiltRun(journal, Entries(3, 10));
  Table record(*connection_);
  record.SetTableName(kRunJournalTable);
  record.Open();
  record.SetIndexName("PRIMARY");
  ASSERT_TRUE(record.FindKey({run.id}));
  EXPECT_EQ(record.FieldByName("Entries").AsString(), kRunLinesTable);
}

}  // namespace
}  // namespace emc::db
