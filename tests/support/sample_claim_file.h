// A one-claim 837 file that the receiver simulator takes as a claim file
// and answers with its return files (997, 277, 835).

#pragma once

namespace emc::testing {

extern const char kSessionClaimFile[];

}  // namespace emc::testing
