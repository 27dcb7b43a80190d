// Throughput and memory of a claim run's build: the claim file of the demo
// practice (claims of one to eight service lines) for the receiver RIR1,
// after the claim selection has filtered and split the claims, as
// "Send Primary Claims" builds it.
//
// Counters: claims/s (the primary claims of the practice per second of
// build), rss_at_start_MiB (the resident size once the practice is made and
// selected), peak_rss_MiB (the largest resident size during the builds; the
// peak is reset after the set-up), anon_at_start_MiB and anon_after_MiB (the
// process's own memory, without the pages of the database file that the
// engine maps, before and after the builds) and file_MiB (the size of the
// working file).
//
//   build/bench/claim_run_bench --benchmark_filter=BuildClaimFile/10000/
//
// The machines here are shared and their speed changes from one second to
// the next, so two versions of the code are best compared by the
// instructions that a build runs, which do not change. The practice of
// 1,000 claims is small enough to count them under callgrind:
//
//   valgrind --tool=callgrind --toggle-collect='emc::x12::BuildClaimFile*'
//       build/bench/claim_run_bench --benchmark_filter=BuildClaimFile/1000/
//
// (one command line).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/claim_file_dialog.h"
#include "base/platform.h"
#include "practice_db/scripted_selection_questions.h"
#include "base/scripted_ui.h"
#include "practice_db/claim_selection.h"
#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "practice_db/security_settings.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_builder.h"

namespace {

namespace fs = std::filesystem;

class FixedClock : public emc::base::Clock {
 public:
  emc::base::DateTime Now() override { return {{2024, 3, 5}, 10, 30, 0, 0}; }
};

// Resident set sizes of this process from /proc/self/status, in MiB.
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::string(field).size()) / 1024;
  }
  return 0;
}

// Makes the peak resident size start again from the current size.
void ResetPeakResidentSize() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_BuildClaimFile(benchmark::State& state) {
  const int claims = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/emc-claim-run-bench-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const fs::path emc = folder / "RIR1" / "EMC";
  fs::create_directories(emc);

  FixedClock clock;
  emc::base::ScriptedUserInterface ui;
  ui.SetAnswerYesToEverything(true);
  std::unique_ptr<emc::db::Connection> connection =
      emc::db::CreatePractice((folder / "practice").string(), emc::db::SecuritySettings{});
  emc::db::FillDemoPractice(*connection, {claims, 1});
  auto practice = std::make_unique<emc::db::TdmOrvaneCurrent>(
      *connection, emc::db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
  practice->tblEMCReceiverX12.FindKey({std::string("RIR1")});
  practice->tblCase.SetIndexName("PRIMARY");

  emc::db::ScriptedSelectionQuestions questions(ui, clock);
  const emc::db::ClaimRunKind run = emc::db::ClaimRunKind::Primary("RIR1");
  const bool selected =
      emc::db::SelectClaims(
          *practice, emc::db::SelectionContext{ui, clock, questions, nullptr}, run,
          practice->tblEMCReceiverX12.FieldByName("Program File").AsString().substr(0, 7))
          .selected;
  if (!selected) {
    state.SkipWithError("the selection found no claims");
    return;
  }

  // What the set-up freed goes back to the system, so that the sizes below
  // show what the practice module and the build hold.
  malloc_trim(0);
  const double rss_at_start = StatusMiB("VmRSS:");
  const double anon_at_start = StatusMiB("RssAnon:");
  ResetPeakResidentSize();
  for (auto _ : state) {
    practice->BilledEntryList.clear();
    emc::base::TformANSIMain dialog;
    emc::x12::TANSIFile file(emc);
    const bool built =
        emc::x12::BuildClaimFile(file, emc::x12::ClaimFileRun{*practice, ui, clock, dialog, run})
            .walked;
    if (!built || !dialog.ClaimFileCreated) state.SkipWithError("the build failed");
  }
  state.SetItemsProcessed(state.iterations() * claims);
  state.counters["claims/s"] =
      benchmark::Counter(static_cast<double>(claims), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_at_start_MiB"] = rss_at_start;
  state.counters["anon_at_start_MiB"] = anon_at_start;
  state.counters["anon_after_MiB"] = StatusMiB("RssAnon:");
  state.counters["peak_rss_MiB"] = StatusMiB("VmHWM:");
  state.counters["file_MiB"] =
      static_cast<double>(fs::file_size(emc / "ANSI.XMT")) / (1024.0 * 1024.0);

  practice.reset();
  connection.reset();
  fs::remove_all(folder);
}

BENCHMARK(BM_BuildClaimFile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
