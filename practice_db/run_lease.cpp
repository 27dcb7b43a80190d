#include "practice_db/run_lease.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "practice_db/run_tables.h"
#include "practice_db/write_transaction.h"

namespace emc::db {

namespace {

std::string ThisHost() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

std::string ThisUser() {
  const char* user = std::getenv("USER");
  if (user != nullptr && *user != '\0') return user;
  return std::to_string(::getuid());
}

// The start time of a process in clock ticks since boot (field 22 of its
// stat line), which tells a process from a later one with the same id; ""
// when the process does not run.
std::string ProcessStart(std::int64_t process_id) {
  std::ifstream stat("/proc/" + std::to_string(process_id) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return "";
  // The command name in parentheses may hold blanks; the fields after it
  // are counted from field 3, the state.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int number = 3; number <= 22 && fields >> field; ++number) {
    if (number == 22) return field;
  }
  return "";
}

LeaseHolder HolderOf(Table& lease) {
  return LeaseHolder{lease.FieldByName("Host").AsString(),
                     lease.FieldByName("Process ID").AsInteger(),
                     lease.FieldByName("Process Start").AsString(),
                     lease.FieldByName("User").AsString(),
                     lease.FieldByName("Taken").AsDateTime()};
}

bool SameHolder(const LeaseHolder& a, const LeaseHolder& b) {
  return a.host == b.host && a.process_id == b.process_id && a.process_start == b.process_start;
}

void WriteHolder(Table& lease, const LeaseHolder& holder) {
  lease.FieldByName("Host").SetString(holder.host);
  lease.FieldByName("Process ID").SetInteger(holder.process_id);
  lease.FieldByName("Process Start").SetString(holder.process_start);
  lease.FieldByName("User").SetString(holder.user);
  lease.FieldByName("Taken").SetDateTime(holder.taken);
}

}  // namespace

std::string LeaseHolder::Describe() const {
  return "user " + user + " on workstation " + host + " (program process " +
         std::to_string(process_id) + "), started " + taken.ToText();
}

LeaseHolder ThisProcessAsHolder(const base::DateTime& now) {
  const std::int64_t self = ::getpid();
  return LeaseHolder{ThisHost(), self, ProcessStart(self), ThisUser(), now};
}

bool HolderHasEnded(const LeaseHolder& holder) {
  if (holder.host != ThisHost()) return false;
  if (holder.process_id <= 0) return true;
  if (::kill(static_cast<pid_t>(holder.process_id), 0) != 0 && errno == ESRCH) return true;
  // The id lives on: it is the holder unless it now names a later process.
  // A start time that cannot be read proves nothing.
  const std::string start = ProcessStart(holder.process_id);
  return !start.empty() && start != holder.process_start;
}

bool HolderRunsHere(const LeaseHolder& holder) {
  return holder.host == ThisHost() && !HolderHasEnded(holder);
}

LeaseAttempt TakeRunLease(Connection& connection, const LeaseHolder& me) {
  EnsureTable(connection, RunLeaseTableDef());
  Table lease(connection);
  lease.SetTableName(kRunLeaseTable);
  WriteTransaction transaction(connection);
  lease.Open();
  LeaseAttempt attempt;
  if (lease.IsEmpty()) {
    lease.Append();
  } else {
    lease.First();
    const LeaseHolder holder = HolderOf(lease);
    if (!holder.host.empty() && !SameHolder(holder, me)) {
      attempt.other = holder;
      if (!HolderHasEnded(holder)) return attempt;
    }
    lease.Edit();
  }
  WriteHolder(lease, me);
  lease.Post();
  lease.Close();
  transaction.Commit();
  attempt.taken = true;
  return attempt;
}

std::optional<LeaseHolder> RunLeaseHolder(Connection& connection) {
  if (!connection.TableExists(kRunLeaseTable)) return std::nullopt;
  Table lease(connection);
  lease.SetTableName(kRunLeaseTable);
  lease.Open();
  if (lease.IsEmpty()) return std::nullopt;
  lease.First();
  LeaseHolder holder = HolderOf(lease);
  if (holder.host.empty()) return std::nullopt;
  return holder;
}

bool ReleaseRunLease(Connection& connection, const LeaseHolder& holder) {
  if (!connection.TableExists(kRunLeaseTable)) return false;
  Table lease(connection);
  lease.SetTableName(kRunLeaseTable);
  WriteTransaction transaction(connection);
  lease.Open();
  if (lease.IsEmpty()) return false;
  lease.First();
  if (!SameHolder(HolderOf(lease), holder)) return false;
  lease.Edit();
  WriteHolder(lease, LeaseHolder{});
  lease.Post();
  lease.Close();
  transaction.Commit();
  return true;
}

}  // namespace emc::db
