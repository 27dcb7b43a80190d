#include "app/run_lease_release.h"

#include <optional>
#include <string>

#include "practice_db/run_journal.h"
#include "practice_db/run_lease.h"

namespace emc::app {

namespace {

std::string ReleaseQuestion(const db::LeaseHolder& holder) {
  return "The claim run of " + holder.Describe() +
         " holds this practice.\nRelease it only when that run has ended on " + holder.host +
         ": a run that still works there would meet the next one.\nRelease it now?";
}

// The run the released holder left unfinished, for the person to expect
// the next claim run to take it up.
std::string ReleasedMessage(const db::LeaseHolder& holder,
                            const std::optional<db::JournalRun>& unfinished) {
  std::string text = "The claim run lease of " + holder.Describe() + " was released.";
  if (unfinished) {
    text += "\nClaim run " + std::to_string(unfinished->run_number) + " (" +
            std::string(db::RunStateName(unfinished->state)) +
            ") was left unfinished; the next claim run takes up what is left of it.";
  }
  return text;
}

}  // namespace

LeaseRelease ReleaseRunLeaseByHand(db::Connection& connection, base::UserInterface& ui) {
  const std::optional<db::LeaseHolder> holder = db::RunLeaseHolder(connection);
  if (!holder) {
    ui.Information("No claim run holds this practice.");
    return LeaseRelease::kNoLease;
  }
  if (db::HolderRunsHere(*holder)) {
    ui.Error("The claim run of " + holder->Describe() +
             " is still running on this workstation. Its lease was not released.");
    return LeaseRelease::kRunsHere;
  }
  if (!ui.AskYesNo(ReleaseQuestion(*holder))) return LeaseRelease::kKept;
  if (!db::ReleaseRunLease(connection, *holder)) {
    ui.Error("The claim run lease changed hands meanwhile. Nothing was released.");
    return LeaseRelease::kChangedHands;
  }
  ui.Information(ReleasedMessage(*holder, db::RunJournal(connection).Unfinished()));
  return LeaseRelease::kReleased;
}

}  // namespace emc::app
