#include "practice_db/kill_point.h"

#include <csignal>
#include <cstdlib>

namespace emc::db {

void KillPoint(std::string_view point) {
  const char* wanted = std::getenv(kKillPointVariable);
  if (wanted != nullptr && point == wanted) std::raise(SIGKILL);
}

}  // namespace emc::db
