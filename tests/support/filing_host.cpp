#include "tests/support/filing_host.h"

#include <algorithm>

#include "tests/support/received_x12.h"

namespace emc::testing {

namespace fs = std::filesystem;

namespace {

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

}  // namespace

FilingHost::FilingHost()
    : registry(folder_.path() / "registry.ini"),
      clock(base::DateTime{base::Date{2026, 2, 2}, 9, 5, 0, 0}),
      ports{ui, registry, clock, programs, windows, {}} {
  receiver.code = "RIR1";
  receiver.name = "Indiana AdminaStar";
  receiver.version = "14.2.9.1";
  receiver.version_date = "4/8/2009";
  receiver.file_root = folder_.path() / "root";
  const fs::path base = receiver.file_root / "RIR1";
  receiver.emc_folder = base / "EMC";
  receiver.era_folder = base / "ERA";
  receiver.ern_folder = base / "ERN";
  receiver.eob_folder = base / "EOB";
  for (const fs::path* folder :
       {&receiver.emc_folder, &receiver.era_folder, &receiver.ern_folder, &receiver.eob_folder})
    fs::create_directories(*folder);

  ports.handlers.acknowledgement = [this](const std::string& x12, const std::string& out) {
    calls.push_back("ack " + NameOf(x12) + " -> " + NameOf(out));
    WriteWholeFile(out, "acknowledgement of " + NameOf(x12) + "\r\n");
  };
  ports.handlers.write_claim_status_text = [this](const std::string& x12, const std::string& out) {
    calls.push_back("status text " + NameOf(x12) + " -> " + NameOf(out));
    WriteWholeFile(out, "claim status of " + NameOf(x12) + "\r\n");
  };
  ports.handlers.import_remittance = [this](const std::string& era) {
    calls.push_back("import " + NameOf(era));
  };
}

void FilingHost::Receive(int n, const std::string& text) const {
  WriteWholeFile(Emc("ANSI" + std::to_string(n) + ".RPT"), text);
}

int FilingHost::FileSession(int count) {
  return reports::PrepareReceivedFiles(reports::SessionFiles(receiver, count), receiver, ports)
      .reports;
}

std::vector<std::string> FilingHost::FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace emc::testing
