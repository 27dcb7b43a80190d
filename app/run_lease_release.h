// Releasing by hand the claim-run lease of a run that will never give it
// back: a run killed on another workstation, whose lease no run here may
// judge stale (db::TakeRunLease). The person, who can go and look at that
// workstation, decides; the program shows who holds the lease, asks, and
// releases that holder's lease only, never one another run has taken since.
// What the released run had done stays in the run journal, so the next
// claim run offers what is left of it, as after a run killed here.

#pragma once

#include "base/user_interface.h"
#include "engine/engine.h"

namespace emc::app {

enum class LeaseRelease {
  kNoLease,           // no run holds the practice
  kRunsHere,          // the holder is a process of this workstation that still runs
  kKept,              // the person said No
  kChangedHands,      // another run took the lease between the look and the release
  kReleased,
};

// Shows the lease's holder, asks whether to release it and does so. Fails
// (throws EngineError) only when the database does.
LeaseRelease ReleaseRunLeaseByHand(db::Connection& connection, base::UserInterface& ui);

}  // namespace emc::app
