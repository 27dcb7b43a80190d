// Two processes writing one practice at once: no update is lost.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace emc::db::testing {
namespace {

constexpr int kRounds = 60;

// In a child process: `rounds` times, add one to the counter record (edit
// and post, again when another process came first) and append a record of
// its own. Returns 0 when all went through.
int Worker(const std::string& dictionary, const std::string& tag) {
  Connection connection;
  connection.SetPath(dictionary);
  connection.SetUserName("ADSSYS");
  connection.SetPassword(kAdminPassword);
  connection.Connect();
  Table counter(connection), log(connection);
  counter.SetTableName("qzcount");
  counter.Open();
  log.SetTableName("qzlog");
  log.Open();
  for (int i = 0; i < kRounds; ++i) {
    for (int attempt = 0;; ++attempt) {
      if (attempt > 1000) return 3;
      try {
        counter.First();
        counter.Edit();
        counter.FieldByName("Count").SetInteger(counter.FieldByName("Count").AsInteger() + 1);
        counter.Post();
        break;
      } catch (const EngineError& e) {
        if (e.engine_code() != kErrRecordChanged && e.engine_code() != kErrBusy) return 4;
        counter.Cancel();
      }
    }
    log.Append();
    log.FieldByName("Who").SetString(tag);
    log.FieldByName("Round").SetInteger(i);
    log.Post();
  }
  return 0;
}

class ProcessTest : public EngineTest {};

TEST_F(ProcessTest, TwoProcessesCountTogetherWithoutLosingAnUpdate) {
  connection_.CreateTable({"qzcount", {{"Count", FieldType::kInteger, 0}}, {}});
  connection_.CreateTable(
      {"qzlog", {{"Who", FieldType::kText, 1}, {"Round", FieldType::kInteger, 0}}, {}});
  Table counter(connection_);
  counter.SetTableName("qzcount");
  counter.Open();
  Add(counter, {{"Count", "0"}});
  counter.Close();
  connection_.Disconnect();  // no connection crosses the fork

  std::vector<pid_t> children;
  for (const char* tag : {"A", "B"}) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 5;
      try {
        code = Worker(DictionaryPath(), tag);
      } catch (...) {
      }
      _exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  Reconnect(connection_);
  counter.Open();
  EXPECT_EQ(counter.FieldByName("Count").AsInteger(), 2 * kRounds);
  Table log(connection_);
  log.SetTableName("qzlog");
  log.SetFilter("Who = \"A\"");
  log.SetFiltered(true);
  log.Open();
  EXPECT_EQ(log.RecordCount(), kRounds);
  log.SetFilter("Who = \"B\"");
  EXPECT_EQ(log.RecordCount(), kRounds);
}

}  // namespace
}  // namespace emc::db::testing
