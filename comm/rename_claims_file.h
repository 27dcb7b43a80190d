// RenameClaimsFile: after a claim file was built and the person chose to
// send it, the labelled working file "ANSI.XMT" becomes
//
//   the match file   "<Filename ID><first five of Unique_Submission_Number>.TCH"
//                    (the number part as the interchange control number is
//                    formed), the working file upper-cased with its labels;
//                    the acknowledgement reports find rejected segments in it;
//   the file to send "RIR1.XMT" (receiver code + ".XMT"): every segment
//                    upper-cased and ended with "~", no labels, no line breaks.
//
// The working file is deleted. For the no-dial modes the previous delivered
// file is kept as one older generation: "Dialing Suffix" "AVAILITY" renames
// "AVAILITY.XMT" to "AVAILITY1.OLD", "NOTRANSFER" renames "GPNT.XMT" to
// "GPNT1.OLD".
//
// File names are matched without regard to letter case, as on the system
// the product was made for; a file of another spelling that a new file
// replaces is removed, so that no stale twin is found later. Each new file is
// written completely under a temporary name before it takes its final name.
// A missing working file or a folder that may not be written throws
// std::system_error.

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace emc::comm {

struct PreparedClaimsFile {
  std::filesystem::path match_file;
  std::filesystem::path send_file;
};

// "7.TCH", "712.TCH" ("Unique_Submission_Number" 12), "712345.TCH"
// (1234567: its first five characters).
std::string MatchFileName(std::int64_t filename_id, std::string_view unique_submission_number);

// `run_receiver` is the run's receiver record (tblEMCReceiverX12), whose
// "Filename ID" the claim selection advanced for this run.
PreparedClaimsFile RenameClaimsFile(const std::filesystem::path& emc_folder,
                                    std::string_view receiver_code, db::DataSet& run_receiver);

}  // namespace emc::comm
