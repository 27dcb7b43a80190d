// The remittance tracker of a secondary run without windows (emctool, the
// tests): the window's opening rules, then on as if the person pressed OK.

#pragma once

#include "base/user_interface.h"
#include "practice_db/practice_data.h"

namespace emc::remittance {

// True (as OK) when there are secondary claims to send. Without any, shows
// "There are no secondary claims to send." and throws base::EndProgram with
// exit code 0: the program ends, as the window asks it to.
bool RunTrackerWithoutWindow(db::TdmOrvaneCurrent& dm, base::UserInterface& ui);

}  // namespace emc::remittance
