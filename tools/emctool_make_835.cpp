// emctool make-835: the primary payers' remittance advice for the claims
// the practice has ready for the secondary payer, as the practice posted
// their payments (tools/x12_returns/practice_remittance.h). A demo or test
// imports it before "Send Secondary Claims", as a practice would import the
// remittance it received. Changes nothing in the practice.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"
#include "tools/x12_returns/practice_remittance.h"

namespace emc::tools {

const char kMake835Usage[] =
    "  make-835 RECEIVER PRACTICE OUT [--registry FILE]\n"
    "      Writes to OUT an 835 remittance advice that pays the claims ready for\n"
    "      the secondary payer as their posted primary payments say: one claim\n"
    "      (CLP status 1) per claim \"Send Secondary Claims\" would send, a service\n"
    "      line (SVC, CAS, REF*6R) per line it would send, dated by the primary\n"
    "      payment (BPR16). Changes no claim.\n";

namespace {

struct Make835Args {
  std::vector<std::string> program_arguments;  // RECEIVER PRACTICE
  std::string out;
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
};

// Nothing when the command line is refused, after its usage.
std::optional<Make835Args> ParseArgs(const std::vector<std::string>& args) {
  Make835Args parsed;
  std::vector<std::string> positional;
  CLI::App options;
  options.add_option("arguments", positional)->expected(3)->required();
  options.add_option("--registry", parsed.registry);
  if (!ParseOptions(options, args, kMake835Usage)) return std::nullopt;
  parsed.out = positional[2];
  positional.pop_back();
  parsed.program_arguments = positional;
  return parsed;
}

int ClaimCount(const std::vector<Payment>& payments) {
  int claims = 0;
  for (const Payment& payment : payments) claims += static_cast<int>(payment.claims.size());
  return claims;
}

}  // namespace

int Make835Command(const std::vector<std::string>& args) {
  const std::optional<Make835Args> parsed = ParseArgs(args);
  if (!parsed) return 2;
  HeadlessHost headless(parsed->registry, std::cerr);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(parsed->program_arguments));
    state.CheckDataVersion();
    const std::optional<PracticeRemittance> remittance =
        RemittanceOfSecondaryReadyClaims(state.practice(), state.receiver_key());
    if (!remittance) {
      std::fprintf(stderr, "emctool make-835: no receiver %s\n", state.receiver_key().c_str());
      return 1;
    }
    for (const std::string& skipped : remittance->skipped) {
      std::fprintf(stderr, "emctool make-835: skipped %s\n", skipped.c_str());
    }
    if (remittance->payments.empty()) {
      std::fprintf(stderr, "emctool make-835: no claim is ready for the secondary payer\n");
      return 1;
    }
    std::ofstream out(parsed->out, std::ios::binary | std::ios::trunc);
    out << remittance->text;
    if (!out.flush()) {
      std::fprintf(stderr, "emctool make-835: cannot write %s\n", parsed->out.c_str());
      return 1;
    }
    base::Cents total;
    for (const Payment& payment : remittance->payments) total += TotalPaid(payment);
    std::printf("835 written to %s: %d claims in %zu payments, %s paid\n", parsed->out.c_str(),
                ClaimCount(remittance->payments), remittance->payments.size(),
                total.Text().c_str());
    return 0;
  } catch (...) {
    return ExitCodeOfFailure("make-835");
  }
}

}  // namespace emc::tools
