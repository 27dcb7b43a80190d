// "Electronic R&emittance" of the main window: the remittance command of
// remittance/electronic_remittance.h over the window's state (the programs
// found at start-up, the command line, the ERA folder).

#pragma once

#include "app/startup.h"
#include "remittance/electronic_remittance.h"

namespace emc::app {

remittance::RemittanceEnvironment RemittanceEnvironmentOf(MainWindowState& state);

}  // namespace emc::app
