// Speed of the check that every claim run makes of its file before keeping
// it (claim_file_check.h): the working file of the demo practice's 10,000
// primary claims, as "Send Primary Claims" builds it, read and checked
// whole. The file is built once; each iteration checks it anew.
//
//   build/bench/claim_file_check_bench
//
// Counters: file_MiB (the working file), segments/s, claims (CLM segments
// in the file), sets (transaction sets) and findings (0 for the demo file;
// anything else means the build or the check is wrong, and the benchmark
// says so).
//
// The machines here are shared: run it when the load is low, and say what
// the load was (uptime) beside its figures.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/claim_file_dialog.h"
#include "base/platform.h"
#include "base/scripted_ui.h"
#include "practice_db/claim_selection.h"
#include "practice_db/demo_practice.h"
#include "practice_db/new_practice.h"
#include "practice_db/practice_data.h"
#include "practice_db/scripted_selection_questions.h"
#include "practice_db/security_settings.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_file_builder.h"
#include "x12_837/claim_file_check.h"

namespace {

namespace fs = std::filesystem;

class FixedClock : public emc::base::Clock {
 public:
  emc::base::DateTime Now() override { return {{2024, 3, 5}, 10, 30, 0, 0}; }
};

// The working file of a demo practice's primary claim run, in a scratch
// folder that lives as long as the object.
class DemoClaimFile {
 public:
  explicit DemoClaimFile(int claims) {
    char pattern[] = "/tmp/emc-claim-check-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    const fs::path emc = folder_ / "RIR1" / "EMC";
    fs::create_directories(emc);

    FixedClock clock;
    emc::base::ScriptedUserInterface ui;
    ui.SetAnswerYesToEverything(true);
    std::unique_ptr<emc::db::Connection> connection =
        emc::db::CreatePractice((folder_ / "practice").string(), emc::db::SecuritySettings{});
    emc::db::FillDemoPractice(*connection, {claims, 1});
    emc::db::TdmOrvaneCurrent practice(
        *connection, emc::db::PracticeDataValues{"Indiana AdminaStar", "RIR1", "14.2.9.1"});
    practice.tblEMCReceiverX12.FindKey({std::string("RIR1")});
    practice.tblCase.SetIndexName("PRIMARY");
    emc::db::ScriptedSelectionQuestions questions(ui, clock);
    const emc::db::ClaimRunKind run = emc::db::ClaimRunKind::Primary("RIR1");
    const std::string program =
        practice.tblEMCReceiverX12.FieldByName("Program File").AsString().substr(0, 7);
    if (!emc::db::SelectClaims(practice, {ui, clock, questions, nullptr}, run, program).selected) {
      return;
    }
    emc::base::TformANSIMain dialog;
    emc::x12::TANSIFile file(emc);
    emc::x12::BuildClaimFile(file, emc::x12::ClaimFileRun{practice, ui, clock, dialog, run});
    if (dialog.ClaimFileCreated) path_ = file.MainFilePath();
  }
  ~DemoClaimFile() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Empty when no file was kept.
  const fs::path& path() const { return path_; }

 private:
  fs::path folder_;
  fs::path path_;
};

// Counts the segments of a working file that begin with `id` and "*".
int CountSegments(const fs::path& working_file, const std::string& id) {
  std::ifstream in(working_file, std::ios::binary);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    const std::size_t text = line.find('\f');
    if (text != std::string::npos && line.compare(text + 1, id.size() + 1, id + "*") == 0) ++count;
  }
  return count;
}

void BM_CheckClaimFile(benchmark::State& state) {
  static const DemoClaimFile demo(static_cast<int>(state.range(0)));
  if (demo.path().empty()) {
    state.SkipWithError("the demo practice gave no claim file");
    return;
  }
  std::size_t findings = 0;
  for (auto _ : state) {
    const std::vector<std::string> found = emc::x12::Check837File(demo.path());
    findings = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  if (findings != 0) state.SkipWithError("the demo claim file has findings");
  std::size_t segments = 0;
  {
    std::ifstream in(demo.path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) ++segments;
  }
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(demo.path())) / (1024.0 * 1024.0);
  state.counters["segments/s"] = benchmark::Counter(static_cast<double>(segments),
                                                    benchmark::Counter::kIsIterationInvariantRate);
  state.counters["claims"] = CountSegments(demo.path(), "CLM");
  state.counters["sets"] = CountSegments(demo.path(), "ST");
  state.counters["findings"] = static_cast<double>(findings);
}

BENCHMARK(BM_CheckClaimFile)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
