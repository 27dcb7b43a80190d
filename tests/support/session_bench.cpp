#include "tests/support/session_bench.h"

#include <fstream>
#include <iterator>

#include "comm/port_names.h"

namespace emc::testing {

namespace fs = std::filesystem;

const char kSessionClaimFile[] =
    "ISA*00*          *00*          *ZZ*SUBMITTER01    *ZZ*RECEIVER01     *090408*1230*U*"
    "00401*000000712*1*T*:~GS*HC*SUBMIT*RECEIVE*20090408*123045*7121*X*004010X098A1~"
    "ST*837*000000001~BHT*0019*00*7121*20090408*123045*CH~REF*87*004010X098A1~"
    "NM1*41*2*FAMILY PRACTICE*****46*SUB01~NM1*40*2*INDIANA ADMINASTAR*****46*00630~"
    "HL*1**20*1~NM1*85*2*FAMILY PRACTICE*****XX*1234567893~HL*2*1*22*0~"
    "SBR*P*18*GRP1******MB~NM1*IL*1*SMITH*JOHN*A***MI*123456789A~"
    "NM1*PR*2*MEDICARE PART B*****PI*00630~CLM*SMI00001*95***11::1*Y*A*Y*Y*C~"
    "LX*1~SV1*HC:99213*95*UN*1***1~DTP*472*D8*20090105~REF*6R*101~"
    "SE*18*000000001~GE*1*7121~IEA*1*000000712~";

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
