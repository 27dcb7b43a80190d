// Filing of received files: the files a session downloaded are prepared
// (one segment per line,
// one interchange or transaction set per file; received_file_split.h),
// recognised and filed:
//
//   acknowledgement (AK*, TA1)  text report "ACK" + a + ".RPT" and the
//                               printed acknowledgement report
//   claim status (STC)          text report <code> + k + ".RPT"; the file
//                               kept as "277" + day, hour, minute + s + ".RPT"
//   remittance advice (CLP)     day, hour, minute + count + ".ERA" in the
//                               remittance folder (or the payee's own
//                               folder), its normalised copy, the import
//   other X12                   text report <code> + k + ".RPT"
//   NSF remittance ("100...")   day, hour, minute + count + ".ERN"
//   anything else               text report <code> + k + ".RPT"
//
// All in the receiver's folders; a dated name that exists already takes the
// next free number instead, so nothing filed before is overwritten. At the
// end the session shows how many reports came (TformTrans), and every text
// report is opened.
//
// The box that ends a session's filing counts what came: the text reports
// ("2 Reports successfully received."), the acknowledgements among them
// ("1 Reports and 1 Acknowledgement successfully received.", or
// "1 Acknowledgement successfully received." alone) and the remittance
// files ("1 ERN Report successfully received.").
//
// The session's call, once its files are downloaded into the EMC folder:
//
//   filed = reports::FileDownloadedReports(names, receiver, ports);

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/platform.h"
#include "base/user_interface.h"
#include "reports/received_report_windows.h"

namespace emc::reports {

// The registry key of the payees' remittance folders: one text value per
// payee name.
inline constexpr char kPayeeFoldersKey[] = "Software\\Orvane\\EDI\\";

// What filing knows of the receiver, its folders and the practice.
struct ReceiverFiling {
  std::string code;          // "RIR1": the text reports are code + k + ".RPT"
  std::string name;          // named in the header of other X12 reports
  std::string version;       // the program's version and date, in that header
  std::string version_date;
  std::filesystem::path file_root;  // where the payee folder chooser starts
  std::filesystem::path emc_folder;
  std::filesystem::path era_folder;
  std::filesystem::path ern_folder;
  std::filesystem::path eob_folder;
  bool split_by_transaction_set = false;  // the receiver's "Extension" is "ST:"
  bool separate_payee_folders = false;    // the practice option "Separate_Files"
};

// The work filing hands on to the report writers and the remittance import.
struct ReceivedReportHandlers {
  // Reads the acknowledgement `x12` once and makes both its reports from
  // that reading: the text report `ack_report` ("ACK" + a + ".RPT"), and the
  // printed report, shown in the preview naming `ack_report` in its page
  // header; returns when the preview is closed.
  std::function<void(const std::string& x12, const std::string& ack_report)> acknowledgement;
  // Writes the claim status text report of `x12` to `text_report`.
  std::function<void(const std::string& x12, const std::string& text_report)> write_claim_status_text;
  // Imports the filed 835 `era_file` into the remittance tracking tables.
  std::function<void(const std::string& era_file)> import_remittance;
};

// The person and the machine, as filing reaches them.
struct FilingPorts {
  base::UserInterface& ui;
  base::Registry& registry;
  base::Clock& clock;
  base::ProgramRunner& programs;
  ReceivedReportWindows& windows;
  ReceivedReportHandlers handlers;
};

// What one filing run filed.
struct FiledReports {
  int reports = 0;           // text reports: the session's report count
  int acknowledgements = 0;  // 997 and TA1, each as ACK<a>.RPT and printed
  int remittances = 0;       // 835 and NSF remittance files

  int all() const { return reports + acknowledgements + remittances; }
};

// The files of one filing run: base + 1 .. base + count + ".RPT".
struct ReceivedFiles {
  std::filesystem::path base;
  int count = 0;
};

// The session's files "ANSI1.RPT" .. "ANSI<count>.RPT" in the EMC folder.
ReceivedFiles SessionFiles(const ReceiverFiling& receiver, int count);

// Files what a session downloaded into the EMC folder: `downloaded` are the
// files' names as received, of which only the last component counts (the
// sender never chooses the folder). They become the session's files
// "ANSI1.RPT" .. in their order (an existing file of such a name is
// replaced) and are prepared and filed.
FiledReports FileDownloadedReports(const std::vector<std::string>& downloaded,
                          const ReceiverFiling& receiver, FilingPorts& ports);

// Prepares the files and files them (FileReceivedReports).
FiledReports PrepareReceivedFiles(const ReceivedFiles& files, const ReceiverFiling& receiver,
                         FilingPorts& ports);

// Recognises and files every prepared file, shows the boxes and opens the
// text reports.
FiledReports FileReceivedReports(const ReceivedFiles& files, const ReceiverFiling& receiver,
                        FilingPorts& ports);

}  // namespace emc::reports
