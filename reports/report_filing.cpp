#include "reports/report_filing.h"

#include <map>
#include <system_error>
#include <utility>

#include "reports/eob_copy.h"
#include "reports/file_moves.h"
#include "reports/filed_names.h"
#include "reports/received_file_split.h"
#include "reports/received_segments.h"
#include "reports/seekable_line_reader.h"
#include "reports/report_file_viewer.h"

namespace emc::reports {

namespace fs = std::filesystem;

namespace {

constexpr char kChoosePayeeFolderText[] =
    "Choose a directory to save remittance files for this Payee: ";
constexpr char kPayeeFolderCaption[] = "Which Data Directory?";

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

enum class X12Kind { kAcknowledgement, kClaimStatus, kRemittance, kOther };

struct X12Contents {
  X12Kind kind = X12Kind::kOther;
  std::string payee;
};

// What a prepared X12 file holds, by the segments that tell: AK* and TA1
// make an acknowledgement, STC a claim status response, CLP a remittance
// advice, in that order of precedence. The payee is the name of the first
// N1*PE.
X12Contents ReadX12Contents(const fs::path& source, char element_separator) {
  bool acknowledgement = false, claim_status = false, remittance = false, payee_found = false;
  X12Contents contents;
  LineReader reader(source);
  std::string line;
  while (!acknowledgement && reader.Next(line)) {
    acknowledgement = StartsWith(line, "AK") || StartsWith(line, "TA1");
    claim_status = claim_status || StartsWith(line, "STC");
    remittance = remittance || StartsWith(line, "CLP");
    if (!payee_found && StartsWith(line, "N1") && line.size() >= 5 && line.compare(3, 2, "PE") == 0) {
      payee_found = true;
      const std::string name = line.size() > 6 ? line.substr(6) : std::string();
      contents.payee = name.substr(0, name.find(element_separator));
    }
  }
  contents.kind = acknowledgement ? X12Kind::kAcknowledgement
                  : claim_status  ? X12Kind::kClaimStatus
                  : remittance    ? X12Kind::kRemittance
                                  : X12Kind::kOther;
  return contents;
}

// "2 Reports successfully received.", "1 Reports and 1 Acknowledgement
// successfully received.", "2 Acknowledgements successfully received.".
std::string ReceivedLine(int reports, int acknowledgements) {
  std::string line;
  if (reports > 0) line = std::to_string(reports) + " Reports";
  if (acknowledgements > 0) {
    if (!line.empty()) line += " and ";
    line += std::to_string(acknowledgements) +
            (acknowledgements == 1 ? " Acknowledgement" : " Acknowledgements");
  }
  return line + " successfully received.";
}

class Filing {
 public:
  Filing(const ReceivedFiles& files, const ReceiverFiling& receiver, FilingPorts& ports)
      : files_(files), receiver_(receiver), ports_(ports) {}

  FiledReports Run() {
    for (int n = 1; n <= files_.count; ++n) FileOne(n);
    const int count = files_.count - acknowledgements_ - remittances_;
    if (count > 0 || acknowledgements_ > 0) {
      ports_.windows.ShowReceivedCount(
          ReceivedLine(count, acknowledgements_),
          era_count_ > 0 ? std::to_string(era_count_) + " ERN Report successfully received."
                         : std::string());
    }
    if (count > 0) {
      const ReportFileViewer viewer{ports_.ui, ports_.programs, ports_.windows};
      for (int k = count; k >= 1; --k) {
        const fs::path report = ReportName(k);
        if (Exists(report)) viewer.ViewFile(report.string());
      }
    }
    return FiledReports{count, acknowledgements_, remittances_};
  }

 private:
  fs::path ReportName(int k) const {
    return receiver_.emc_folder / (receiver_.code + std::to_string(k) + ".RPT");
  }

  std::string Stem() const { return DatedStem(ports_.clock.Now()); }

  void FileOne(int n) {
    const fs::path source = NumberedPath(files_.base, n, ".RPT");
    const fs::path report = ReportName(n - acknowledgements_ - remittances_);
    if (!Exists(source)) return;

    const std::string head = FirstLineStart(source, 4);
    if (StartsWith(head, "ISA")) {
      FileX12(source, report, head.size() > 3 ? head[3] : '*');
    } else if (StartsWith(head, "100")) {
      FileNsfRemittance(source);
    } else {
      TextReportWriter out(report);
      out.Line("               filename: " + report.string());
      CopyLines(source, out);
      out.Close();
    }
  }

  void FileX12(const fs::path& source, const fs::path& report, char element_separator) {
    const X12Contents contents = ReadX12Contents(source, element_separator);
    const ReceivedReportHandlers& handlers = ports_.handlers;
    switch (contents.kind) {
      case X12Kind::kAcknowledgement: {
        ++acknowledgements_;
        const fs::path ack =
            receiver_.emc_folder / ("ACK" + std::to_string(acknowledgements_) + ".RPT");
        RemoveIfPresent(ack);
        if (handlers.acknowledgement) handlers.acknowledgement(source.string(), ack.string());
        return;
      }
      case X12Kind::kClaimStatus: {
        if (handlers.write_claim_status_text)
          handlers.write_claim_status_text(source.string(), report.string());
        ++claim_statuses_;
        MoveFile(source, FreeDatedPath(receiver_.emc_folder, "277", Stem(), claim_statuses_, ".RPT"));
        return;
      }
      case X12Kind::kRemittance:
        FileAnsiRemittance(source, contents.payee);
        return;
      case X12Kind::kOther: {
        TextReportWriter out(report);
        out.Line("   Attention:  This report has been generated by " + receiver_.name);
        out.Line("               based on an ANSI claims file sent using Orvane");
        out.Line("               version " + receiver_.version + " dated " + receiver_.version_date +
                 ".");
        CopyLines(source, out);
        out.Close();
        return;
      }
    }
  }

  void FileAnsiRemittance(const fs::path& source, const std::string& payee) {
    ++era_count_;
    ++remittances_;
    const fs::path name = FreeDatedPath(RemittanceFolder(payee), "", Stem(), era_count_, ".ERA");
    // A file that stays where it came is not imported: the import reads the
    // filed, normalised file, and "View Reports" files this one later.
    if (!MoveFile(source, name)) {
      ports_.ui.Error("The ANSI remittance file could not be renamed to " + name.string() +
                      " and is in a temporary file named: " + source.string());
      return;
    }
    MakeEobCopy(name, receiver_.eob_folder);
    ports_.ui.Information("The ANSI remittance file has been saved as: " + name.string());
    if (ports_.handlers.import_remittance) ports_.handlers.import_remittance(name.string());
  }

  void FileNsfRemittance(const fs::path& source) {
    ++era_count_;
    ++remittances_;
    const fs::path name = FreeDatedPath(receiver_.ern_folder, "", Stem(), era_count_, ".ERN");
    if (!MoveFile(source, name)) {
      ports_.ui.Error("The NSF remittance file could not be renamed to " + name.string() +
                      " and is in a temporary file named: " + source.string());
      return;
    }
    ports_.ui.Information("This file is a NSF remittance file and has been renamed as: " +
                          name.string());
  }

  // The remittance folder, or with "Separate_Files" the payee's own, asked
  // for once and kept in the registry. A payee whose question the person
  // cancelled is not asked again in this run.
  fs::path RemittanceFolder(const std::string& payee) {
    if (!receiver_.separate_payee_folders) return receiver_.era_folder;
    auto known = payee_folders_.find(payee);
    if (known != payee_folders_.end()) return known->second;
    fs::path folder = ports_.registry.ReadString(kPayeeFoldersKey, payee);
    if (folder.empty()) {
      ports_.ui.Information(kChoosePayeeFolderText + payee);
      const std::string chosen =
          ports_.ui.ChooseFolder(kPayeeFolderCaption, receiver_.file_root.string());
      if (chosen.empty()) {
        folder = receiver_.era_folder;
      } else {
        folder = chosen;
        ports_.registry.WriteString(kPayeeFoldersKey, payee, chosen);
      }
    }
    payee_folders_.emplace(payee, folder);
    return folder;
  }

  const ReceivedFiles& files_;
  const ReceiverFiling& receiver_;
  FilingPorts& ports_;
  int acknowledgements_ = 0;
  int remittances_ = 0;
  int claim_statuses_ = 0;
  int era_count_ = 0;
  std::map<std::string, fs::path> payee_folders_;
};

}  // namespace

ReceivedFiles SessionFiles(const ReceiverFiling& receiver, int count) {
  return ReceivedFiles{receiver.emc_folder / "ANSI", count};
}

FiledReports FileDownloadedReports(const std::vector<std::string>& downloaded,
                          const ReceiverFiling& receiver, FilingPorts& ports) {
  const ReceivedFiles session = SessionFiles(receiver, 0);
  // Held under names of their own first, so that a download called
  // "ANSI2.RPT" is not replaced by the first file before its turn.
  std::vector<fs::path> held;
  for (const std::string& name : downloaded) {
    const std::string stored = StoredNameOf(name);
    const fs::path file = receiver.emc_folder / stored;
    if (stored.empty() || !fs::is_regular_file(file)) continue;
    const fs::path holding = NumberedPath(session.base, static_cast<int>(held.size()) + 1, ".IN");
    RemoveIfPresent(holding);
    if (!MoveFile(file, holding))
      throw std::system_error(std::make_error_code(std::errc::io_error),
                              "cannot move " + file.string() + " to " + holding.string());
    held.push_back(holding);
  }
  for (std::size_t i = 0; i < held.size(); ++i) {
    const fs::path received = NumberedPath(session.base, static_cast<int>(i) + 1, ".RPT");
    RemoveIfPresent(received);
    if (!MoveFile(held[i], received))
      throw std::system_error(std::make_error_code(std::errc::io_error),
                              "cannot move " + held[i].string() + " to " + received.string());
  }
  return PrepareReceivedFiles(SessionFiles(receiver, static_cast<int>(held.size())), receiver,
                              ports);
}

FiledReports PrepareReceivedFiles(const ReceivedFiles& files, const ReceiverFiling& receiver,
                                  FilingPorts& ports) {
  const int count = SplitReceivedFiles(files.base, files.count, receiver.split_by_transaction_set);
  return FileReceivedReports(ReceivedFiles{files.base, count}, receiver, ports);
}

FiledReports FileReceivedReports(const ReceivedFiles& files, const ReceiverFiling& receiver,
                                 FilingPorts& ports) {
  return Filing(files, receiver, ports).Run();
}

}  // namespace emc::reports
