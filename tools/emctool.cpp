// emctool: the command-line tool of the claims module. It runs the jobs of
// the program without windows (practice set-up for tests and demos).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/emctool_commands.h"
#include "tools/receiver_simulator/receiver_sim_command.h"

namespace {

struct Command {
  std::string_view name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args);
};

const Command kCommands[] = {
    {"init-practice", emc::tools::kInitPracticeUsage, emc::tools::InitPracticeCommand},
    {"startup", emc::tools::kStartupUsage, emc::tools::StartupCommand},
    {"send-primary", emc::tools::kSendPrimaryUsage, emc::tools::SendPrimaryCommand},
    {"send-secondary", emc::tools::kSendSecondaryUsage, emc::tools::SendSecondaryCommand},
    {"rebill", emc::tools::kRebillUsage, emc::tools::RebillCommand},
    {"release-run", emc::tools::kReleaseRunUsage, emc::tools::ReleaseRunCommand},
    {"receive-reports", emc::tools::kReceiveReportsUsage, emc::tools::ReceiveReportsCommand},
    {"verify-report", emc::tools::kVerifyReportUsage, emc::tools::VerifyReportCommand},
    {"check-837", emc::tools::kCheck837Usage, emc::tools::Check837Command},
    {"file-reports", emc::tools::kFileReportsUsage, emc::tools::FileReportsCommand},
    {"ack-report", emc::tools::kAckReportUsage, emc::tools::AckReportCommand},
    {"normalize", emc::tools::kNormalizeUsage, emc::tools::NormalizeCommand},
    {"make-835", emc::tools::kMake835Usage, emc::tools::Make835Command},
    {"receiver-sim", emc::tools::kReceiverSimUsage, emc::tools::ReceiverSimCommand},
    {"import-835", emc::tools::kImport835Usage, emc::tools::Import835Command},
    {"remittance", emc::tools::kRemittanceUsage, emc::tools::RemittanceCommand},
};

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: emctool COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const Command& command : kCommands) std::fprintf(out, "%s", command.usage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string_view name = argv[1];
  if (name == "help" || name == "--help" || name == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (command.name == name) return command.run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "emctool: unknown command \"%s\"\n\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
