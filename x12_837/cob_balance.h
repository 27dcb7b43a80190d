// The balance that the 004010X098A1 guide requires of a claim that reports
// another payer's adjudication, checked on a claim file for the tests:
//
//   - every service line with SVD (loop 2430):
//       SV102 = SVD02 + the amounts of the line's CAS segments;
//   - every claim with AMT*D in loop 2320:
//       CLM02 = AMT*D + the amounts of the claim's CAS in loop 2320
//               + the amounts of the CAS of all its lines.
//
// Amounts are compared to the cent. The file may be the file to send
// (segments ended by "~") or the labelled working file (one segment a line
// behind its trace label and form feed).

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emc::x12 {

// One finding a line, e.g.
//   claim CH1 (CLM02 100): AMT*D 60 + claim CAS 10 + line CAS 20 make 90
// Empty when every claim balances.
std::vector<std::string> CheckCobBalance(std::string_view file_text);

}  // namespace emc::x12
