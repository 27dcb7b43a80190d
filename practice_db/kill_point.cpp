/*
 * Checks a named point against EMC_KILL_AT, then EMC_STOP_AT, and raises SIGKILL or SIGSTOP on an
 * exact, case-sensitive match.
 */
#include "practice_db/kill_point.h"

#include <csignal>
#include <cstdlib>

namespace emc::db {

void KillPoint(std::string_view point) {
  const char* kill_at = std::getenv(kKillPointVariable);
  if (kill_at != nullptr && point == kill_at) std::raise(SIGKILL);
  const char* stop_at = std::getenv(kStopPointVariable);
  if (stop_at != nullptr && point == stop_at) std::raise(SIGSTOP);
}

}  // namespace emc::db
