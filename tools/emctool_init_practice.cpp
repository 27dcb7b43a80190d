// emctool init-practice: lays out a new practice, empty or filled with the
// demo practice.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/security_settings.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"

namespace emc::tools {

const char kInitPracticeUsage[] =
    "  init-practice DIR [--demo-claims N] [--seed S]\n"
    "      Creates DIR and a new practice in it: the dictionary qzddf.add with\n"
    "      every practice table and the options record. With --demo-claims the\n"
    "      practice is filled with a demo practice that has N claims ready to\n"
    "      bill to RIR1 (and a tenth as many secondary claims, and as many\n"
    "      claims to rebill); --seed (default 1) chooses the demo's data, the\n"
    "      same seed giving the same practice.\n";

namespace {

constexpr std::uint64_t kMostDemoClaims = 10'000'000;
// Eighteen digits, as the seed was always read.
constexpr std::uint64_t kMostSeed = 999'999'999'999'999'999;

struct InitPracticeArgs {
  std::string folder;
  std::optional<int> demo_claims;
  std::uint64_t seed = 1;
};

// Nothing when the command line is refused, after its usage.
std::optional<InitPracticeArgs> ParseArgs(const std::vector<std::string>& args) {
  InitPracticeArgs parsed;
  CLI::App options;
  options.add_option("folder", parsed.folder)->required()->check([](const std::string& folder) {
    return folder.empty() ? std::string("no folder") : std::string();
  });
  AddCountOption(options, "--demo-claims", kMostDemoClaims, [&parsed](std::uint64_t claims) {
    parsed.demo_claims = static_cast<int>(claims);
  });
  AddCountOption(options, "--seed", kMostSeed,
                 [&parsed](std::uint64_t seed) { parsed.seed = seed; });
  if (!ParseOptions(options, args, kInitPracticeUsage)) return std::nullopt;
  return parsed;
}

}  // namespace

int InitPracticeCommand(const std::vector<std::string>& args) {
  const std::optional<InitPracticeArgs> parsed = ParseArgs(args);
  if (!parsed) return 2;
  // A name the system refuses (too long, a loop of links) is no practice
  // yet; making it below says why.
  std::error_code unreadable;
  if (std::filesystem::exists(std::filesystem::path(parsed->folder) / "qzddf.add", unreadable)) {
    std::fprintf(stderr, "emctool init-practice: %s holds a practice already\n",
                 parsed->folder.c_str());
    return 1;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    auto connection = db::CreatePractice(parsed->folder, db::SecuritySettings{});
    std::printf("Practice created in %s\n", parsed->folder.c_str());
    if (parsed->demo_claims) {
      const db::DemoPracticeSummary summary = db::FillDemoPractice(
          *connection, db::DemoPracticeOptions{*parsed->demo_claims, parsed->seed});
      std::printf(
          "Demo practice (seed %llu): %d patients, %d cases, %d claims ready to bill,\n"
          "%d secondary claims ready to bill, %d claims to rebill, %d service lines\n",
          static_cast<unsigned long long>(parsed->seed), summary.patients, summary.cases,
          summary.primary_claims, summary.secondary_claims, summary.rebill_claims,
          summary.service_lines);
    }
    connection->Disconnect();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::printf("Done in %.1f s\n", elapsed.count());
    return 0;
  } catch (...) {
    return ExitCodeOfFailure("init-practice");
  }
}

}  // namespace emc::tools
