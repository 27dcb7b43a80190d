// The claim-run lease of a practice: at most one claim run at a time works
// on a practice, whichever workstation starts it.
//
// Workstations share a practice through its folder, so the lease lives in
// the practice database itself, as the one record of the table
// "qzemclck": who holds it (workstation, process, the process's start
// time, user) and since when. A run takes the lease before it selects
// anything and gives it back when it ends. Taking and giving back are
// short transactions, so the lease itself never keeps other writers
// waiting.
//
// A run that was killed cannot give the lease back. A lease whose holder is
// a process of this workstation that no longer runs (or whose process id
// now belongs to a later process) is stale, and the next run takes it over.
// A lease of another workstation is never judged stale here: its holder may
// be sitting in a dialog for as long as it likes. When such a run was
// killed, a person who has seen that it ended releases its lease by hand
// (ReleaseRunLease with the holder that RunLeaseHolder showed).

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace emc::db {

struct LeaseHolder {
  std::string host;            // the workstation's name
  std::int64_t process_id = 0;
  std::string process_start;   // the process's start time as the system counts it
  std::string user;
  base::DateTime taken;

  // Who holds it, in words a person reads in a message: "user pat on
  // workstation desk-2 (program process 4711), started 12/13/2026 09:15:02".
  std::string Describe() const;
};

// This process as a holder, taking the lease at `now`.
LeaseHolder ThisProcessAsHolder(const base::DateTime& now);

// Whether `holder` is a process of this workstation that has ended.
bool HolderHasEnded(const LeaseHolder& holder);
// Whether `holder` is a process of this workstation that still runs.
bool HolderRunsHere(const LeaseHolder& holder);

struct LeaseAttempt {
  bool taken = false;
  // taken: the stale holder that was replaced, if any;
  // not taken: the live holder.
  std::optional<LeaseHolder> other;
};

// Takes the claim-run lease of the practice of `connection` for `me`,
// making the lease table first when the practice has none. Fails (throws
// EngineError) only when the database does.
LeaseAttempt TakeRunLease(Connection& connection, const LeaseHolder& me);

// The holder of the practice's lease; none when no run holds it.
std::optional<LeaseHolder> RunLeaseHolder(Connection& connection);

// Gives the lease back when `holder` still holds it (the same process of
// the same workstation); false when it does not, as when another run has
// taken the lease over since the holder was looked at.
bool ReleaseRunLease(Connection& connection, const LeaseHolder& holder);

}  // namespace emc::db
