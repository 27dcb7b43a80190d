// The check a claim run makes of the file it built, before keeping it
// (claim_file_check.h), and the stops it makes of the findings.
//
// A finding of a value in a claim's loops (a state code the receiver does
// not know, an empty required element) is a fault of the practice's data,
// and the person fixes it there: it stops the run with a message that
// names the patient (chart) and the claim, the part of the claim (the
// patient, the billing provider, the service line; its loop), the element
// and the value, e.g.
//
//   Patient CH1, claim 12, patient (loop 2010CA): N402 "XX" is not a state
//   or province code, creation halted.
//
// said once for a patient and a fault, with every claim it spoils
// ("claims 12, 15 and 20"). A value of the billing provider loops names the
// claim that began the transaction set. Every other finding (the file's
// structure, the envelope, the sums) is the program's fault and goes, as
// before, into one list.

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/claim_file_dialog.h"
#include "base/run_condition.h"
#include "x12_837/claim_file_check.h"

namespace emc::x12 {

// Where a claim's segments begin in the working file: its 2000B HL, or
// the GS or ST of the transaction set it begins.
struct ClaimPlace {
  std::size_t first_segment = 0;  // position in the working file, from 1
  std::int64_t claim = 0;         // "Claim Number"
  std::string chart;              // the patient's "Chart Number"
};
// In file order.
using ClaimPlaces = std::vector<ClaimPlace>;

// The stops for the findings of a built file, in the order of the file:
// one per patient, loop, element and fault, then one for the rest.
base::RunConditions StopsForFindings(const std::vector<ClaimFileFinding>& findings,
                                     const ClaimPlaces& claims);

// The check before sending, which a claim run makes after a build that
// kept its file. Nothing when it has no finding, or when the build kept
// no file. Otherwise the file is erased, the dialog told that no file was
// created (a file a receiver would reject is never sent), and the stops
// are returned, each an error ending in "creation halted.".
base::RunConditions CheckBuiltClaimFile(const std::filesystem::path& working_file,
                                        const ClaimPlaces& claims, base::TformANSIMain& dialog);

}  // namespace emc::x12
