// Throughput and memory of the X12 reader on 835 remittance files of 10 MB
// and 100 MB, in the two layouts receivers send: the whole file on one line
// (cut at its terminators) and one segment per line (indented, CR LF).
//
// Reported: bytes per second of wall time (the input's size), and the process's peak
// resident memory after each size (peak_rss_MB), which stays flat from 10 MB
// to 100 MB because the reader streams. The 100 MB files run after the 10 MB
// ones, so a peak that grew with the size would show there.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "reports/x12_reader.h"

namespace {

namespace fs = std::filesystem;

const std::string kIsa =
    "ISA*00*          *00*          *ZZ*00630          *ZZ*S0093271       *090410*0815*U*00401*"
    "000000456*0*P*:";

// One claim payment of an 835: the claim, its adjustments, two service
// lines with theirs.
std::string ClaimSegments(long claim) {
  const std::string id = std::to_string(claim);
  return "CLP*CLAIM" + id + "*1*426*380*46*MC*90" + id + "*11*1~" +
         "CAS*CO*45*46~NM1*QC*1*SCOTT*RYAN****MI*A58680" + id + "~" +
         "DTM*232*20090205~SVC*HC:99213*95*80**1~DTM*472*20090205~CAS*CO*45*15~" +
         "AMT*B6*80~SVC*HC:84443*45*40**1~DTM*472*20090205~CAS*CO*45*5~AMT*B6*40~";
}

// Writes an 835 of about `megabytes` MB through a small buffer, so that
// making it takes no memory either.
fs::path Make835(const fs::path& folder, int megabytes, bool one_line) {
  const fs::path path = folder / ((one_line ? "line_" : "lines_") + std::to_string(megabytes) + ".835");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  const auto put = [&](const std::string& segments) {
    if (one_line) {
      std::fwrite(segments.data(), 1, segments.size(), out);
      return;
    }
    // One segment a line, indented as some payers do.
    std::string lines;
    std::size_t start = 0;
    for (std::size_t end; (end = segments.find('~', start)) != std::string::npos; start = end + 1) {
      lines += "    " + segments.substr(start, end - start + 1) + "\r\n";
    }
    std::fwrite(lines.data(), 1, lines.size(), out);
  };
  put(kIsa + "~GS*HP*00630*S0093271*20090410*0815*7*X*004010X091A1~ST*835*0001~"
             "BPR*I*380*C*CHK************20090410~TRN*1*12345*1512345678~"
             "N1*PR*INDIANA ADMINASTAR~N1*PE*RIVERBEND FAMILY MEDICINE*XX*1846377038~LX*1~");
  const long target = static_cast<long>(megabytes) << 20;
  for (long claim = 1; std::ftell(out) < target; ++claim) put(ClaimSegments(claim));
  put("SE*1*0001~GE*1*7~IEA*1*000000456~");
  std::fclose(out);
  return path;
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_Normalize835(benchmark::State& state) {
  const int megabytes = static_cast<int>(state.range(0));
  const bool one_line = state.range(1) != 0;
  const fs::path folder = fs::temp_directory_path() / ("emc_x12_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path input = Make835(folder, megabytes, one_line);
  const fs::path output = folder / "normalised.eob";
  for (auto _ : state) {
    emc::reports::TX12Obj reader(input, false, output);
    if (!reader.Normalize()) state.SkipWithError("not recognised as X12");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(input)));
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
  state.counters["input_MB"] = static_cast<double>(fs::file_size(input)) / (1 << 20);
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_Normalize835)
    ->ArgNames({"MB", "one_line"})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
