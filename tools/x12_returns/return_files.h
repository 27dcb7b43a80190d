// The files a receiver sends back for an uploaded 837 professional claim
// file: the acknowledgement, the claim status response and the remittance
// advice, each a complete 4010 interchange from the receiver to the
// submitter (sender and receiver of the upload swapped).
//
// They are what the receiver simulator offers after an upload and what
// tests feed the received-report and remittance steps with, so everything
// in them follows from the upload alone: dates are the upload's, control
// numbers and file names grow from its interchange control number, and the
// claims are paid by one fixed rule (fixed_pay_rule.h). The same upload
// always gives the same files, byte for byte.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emc::tools {

struct ReturnFile {
  std::string name;  // e.g. "712.997"; never a path
  std::string text;
};

struct ReturnFileOptions {
  // Answer the interchange alone with a TA1 instead of a 997 for its
  // functional groups.
  bool interchange_ack_only = false;
  // End every segment with a line break after its terminator, as some
  // receivers do; by default a file is one long line like the upload.
  bool line_break_after_segment = false;
};

// The acknowledgement (a 997, or a TA1), the 277 and the 835 for the
// claim file `claim_file`, in that order. Any separators the upload's ISA
// names are read. An upload that is not an X12 interchange gets no answer:
// the list is empty.
std::vector<ReturnFile> MakeReturnFiles(std::string_view claim_file,
                                        const ReturnFileOptions& options);

}  // namespace emc::tools
