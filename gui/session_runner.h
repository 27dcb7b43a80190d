// The transmission session with its window: the end of a claim run,
// "Receive Reports" and "Electronic Remittance".

#pragma once

#include <cstdint>
#include <QWidget>

#include "app/startup.h"
#include "comm/transmission_session.h"
#include "practice_db/claim_run_kind.h"
#include "reports/report_filing.h"

namespace emc::gui {

// Runs TransmitEMC with TformProgress as the session window, filing the
// received reports through `filing`; ends the application when the session
// asks the program to end. A claims session sends the file of journal run
// `journal_run`, which bills the payer of the `billed` policy.
void RunSessionWindow(app::MainWindowState& state, reports::FilingPorts& filing, QWidget* parent,
                      comm::SessionMode mode, db::PolicySlot billed = db::PolicySlot::kFirst,
                      std::int64_t journal_run = 0);

}  // namespace emc::gui
