#include "tests/support/session_bench.h"

#include <fstream>
#include <iterator>

#include "comm/port_names.h"

namespace emc::testing {

namespace fs = std::filesystem;

SessionBench::SessionBench()
    : registry(practice.folder().path() / "registry.ini"),
      env{ui, registry, practice.dm(), "RIR1", "RIR1", emc_folder.string()} {
  fs::create_directories(emc_folder);
  fs::create_directories(mailbox);
  env.rotate_report_files = [this] { ++rotations; };
  env.file_received_reports = [this](const std::string& base, int count) {
    filed_base = base;
    filed_count = count;
    return count;
  };
  env.ask_new_password = [this] { return new_password; };
  env.claims_delivered = [this] { ++deliveries; };
}

void SessionBench::SetReceiver(const Fields& fields) {
  practice.Update("qzecr", "PRIMARY", {std::string("RIR1")}, fields);
  practice.dm().tblEMCReceiverX12.FindKey({std::string("RIR1")});
}

void SessionBench::UsePort(const std::string& terminal_path, const std::string& password,
                           const std::string& protocol) {
  registry.WriteString(comm::kPortsRegistryKey, "COM7", terminal_path);
  SetReceiver({{"Serial Port", std::string("COM7")},
               {"Baud Rate", std::string("57.6k")},
               {"Data Bits", std::string("8")},
               {"Parity", std::string("None")},
               {"Stop Bits", std::string("1")},
               {"File Transmit Protocol", protocol},
               {"Submitter ID 1", std::string("SUB001")},
               {"Submitter Password 1", password},
               {"Dialing Prefix", std::string("9,")},
               {"Data Phone", std::string("5551234")},
               {"Dialing Suffix", std::string("")},
               {"Repeated Dialing Attempts", std::string("3")},
               {"Transmission Mode", std::string("Production")}});
}

std::int64_t SessionBench::PrepareClaimFile() {
  const std::int64_t claim = practice.AddClaim();
  practice.dm().BilledEntryList = {practice.AddLine(claim)};
  std::ofstream(emc_folder / "RIR1.XMT", std::ios::binary) << kSessionClaimFile;
  return claim;
}

std::string SessionBench::ClaimStatus(std::int64_t claim) {
  return practice.Read("qzcla", "PRIMARY", {claim}, "Claim Status 1");
}

comm::TransmitResult SessionBench::Transmit(comm::SessionMode mode, comm::EventLoop& loop,
                                            comm::SessionView& view) {
  comm::TransmitRequest request;
  request.mode = mode;
  request.claims_file_name = "RIR1.xmt";
  return comm::TransmitEMC(env, loop, view, request);
}

bool SessionBench::Exists(const std::string& name) const { return fs::exists(emc_folder / name); }

std::string SessionBench::EmcFileText(const std::string& name) const {
  std::ifstream in(emc_folder / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace emc::testing
