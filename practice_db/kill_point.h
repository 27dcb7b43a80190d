// Named moments of a claim run at which a test can kill the process, to
// prove that what a run leaves behind after a crash is consistent.
//
// When the environment variable EMC_KILL_AT names a point, the process
// raises SIGKILL there (no clean-up, no destructors, as a power cut or
// `kill -9` would). When EMC_STOP_AT names it, the process stops itself
// there (SIGSTOP) until it is continued, so that a test can change the
// world at that moment (lock the database, fill the disk). Otherwise a
// point does nothing. The points:
//
//   "split"    inside the split of a claim: the copy is made, no line moved yet
//   "build"    the working file "ANSI.XMT" is written, nothing renamed yet
//   "file"     the file to send is made and the run journal says so
//   "marking"  the first batch of billing marks is committed, more follow
//
// Tests only: nobody sets the variable in use.

#pragma once

#include <string_view>

namespace emc::db {

inline constexpr char kKillPointVariable[] = "EMC_KILL_AT";
inline constexpr char kStopPointVariable[] = "EMC_STOP_AT";

void KillPoint(std::string_view point);

}  // namespace emc::db
