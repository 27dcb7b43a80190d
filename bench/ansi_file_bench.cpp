// Throughput of the claim-file object: claims of a typical size (patient and
// claim loops, four service lines) written through the staging files and
// joined at each claim end, as the builder does.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "x12_837/ansi_file.h"
#include "x12_837/value_format.h"

namespace {

using emc::x12::Target;

void WriteClaim(emc::x12::TANSIFile& file, int claim) {
  const std::string chart = "CH" + std::to_string(claim % 100000);
  file.OpenStages();
  for (const char* loop : {"2000B", "2010BA", "2010BA", "2010BA", "2010BB", "2010BB"}) {
    std::string s = emc::x12::BeginSegment("NM1");
    emc::x12::AddElement(s, "IL");
    emc::x12::AddElement(s, "1");
    emc::x12::AddElement(s, emc::x12::CleanAlphaNumeric("Smith-Jones"));
    emc::x12::AddLastElement(s, "JOHN");
    file.WriteSegment(Target::MainFile, emc::x12::LoopLabel(loop, chart), s);
  }
  file.WriteUnterminated(Target::MainFile, emc::x12::LoopLabel("2300", chart), "CLM*" + chart + "*");
  file.WriteSegment(Target::StageA, "", "**11::1*Y*A*Y*B");
  for (int n = 0; n < 5; ++n) {
    file.WriteSegment(Target::StageB, emc::x12::LoopLabel("2300", chart), "HI*BK:4019*BF:25000");
  }
  for (int line = 1; line <= 4; ++line) {
    file.WriteSegment(Target::StageC, emc::x12::LoopLabel("2400", chart), "LX*" + std::to_string(line));
    std::string sv1 = emc::x12::BeginSegment("SV1");
    emc::x12::AddElement(sv1, "HC:99213");
    emc::x12::AddElement(sv1, emc::x12::AmountText(85.5 * line));
    emc::x12::AddElement(sv1, "UN");
    emc::x12::AddLastElement(sv1, "1");
    file.WriteSegment(Target::StageC, emc::x12::LoopLabel("2400", chart), sv1);
    file.WriteSegment(Target::StageC, emc::x12::LoopLabel("2400", chart),
                      "DTP*472*D8*" + emc::x12::DateCCYYMMDD(emc::base::Date{2024, 3, line}));
    file.ClaimTotalCharge += emc::base::Cents(8550 * line);
  }
  file.WriteUnterminated(Target::MainFile, "", file.ClaimTotalCharge.Text());
  file.CopyStage(Target::StageA);
  file.WriteSegment(Target::MainFile, emc::x12::LoopLabel("2300", chart), "AMT*F5*0");
  file.CopyStage(Target::StageB);
  file.CopyStage(Target::StageC);
  file.ClearClaimMoney();
  file.CloseStages();
}

void BM_WriteClaims(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("emc_ansi_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  int claim = 0;
  {
    emc::x12::TANSIFile file(folder);
    file.OpenMainFile();
    for (auto _ : state) WriteClaim(file, ++claim);
    file.Close();
  }
  state.SetItemsProcessed(claim);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteClaims);

}  // namespace

BENCHMARK_MAIN();
