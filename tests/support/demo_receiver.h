// The demo practice's receiver RIR1 as a test of a claim command wants it.

#pragma once

#include <string>

namespace emc::testing {

// Clears RIR1's "Serial Port" in the practice folder `practice`, so that a
// claim command with --yes prepares its file and dials nobody (the demo
// receiver dials COM1, which a test machine does not have).
void UnplugDemoModem(const std::string& practice);

}  // namespace emc::testing
