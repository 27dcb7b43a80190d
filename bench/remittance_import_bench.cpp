// Throughput and memory of the remittance tracking import over large 835
// files (10 MB and 100 MB in one run).
//
// The practice holds 1,000 claims of three lines each; one claim in ten has
// a second insurance and so is tracked. The file pays those claims over and
// over, one CLP per claim laid out as payers lay theirs out (patient,
// provider and date segments; per line SVC, DTM, two CAS, REF*6R, REF*HPI,
// AMT*B6 and LQ, about 230 bytes a line, as in the public samples), so
// every CLP looks its transactions and claim up, and every tenth one writes
// its tracking (after the first round an overwrite, answered "Yes to All"
// at the first question), each in its own transaction.
//
// Counters: MB/s (file megabytes, 10^6 bytes, per CPU second of import:
// the machines here are shared, and their wall clock measures the others'
// work as well),
// claims_written, peak_rss_MiB (the largest resident size during the import;
// the peak is reset after the set-up) and rss_growth_MiB (resident size after
// the import less before it). Memory is flat when both stay the same for
// both sizes.
//
//   build/bench/remittance_import_bench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/scripted_ui.h"
#include "practice_db/new_practice.h"
#include "practice_db/security_settings.h"
#include "remittance/remittance_import.h"

namespace {

namespace fs = std::filesystem;

constexpr int kClaims = 1000;
constexpr int kLinesPerClaim = 3;
constexpr int kTrackedEvery = 10;

double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) {
      return std::atof(line.c_str() + std::string(field).size()) / 1024;
    }
  }
  return 0;
}

void ResetPeakResidentSize() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct PracticeClaim {
  std::string chart;
  std::vector<std::int64_t> entries;
};

std::vector<PracticeClaim> FillPractice(emc::db::Connection& connection) {
  emc::db::Table claims(connection);
  claims.SetTableName("qzcla");
  claims.Open();
  emc::db::Table lines(connection);
  lines.SetTableName("qztrn");
  lines.Open();
  std::vector<PracticeClaim> made;
  connection.BeginTransaction();
  for (int n = 0; n < kClaims; ++n) {
    PracticeClaim claim{"C" + std::to_string(n), {}};
    claims.Append();
    claims.FieldByName("Chart Number").SetString(claim.chart);
    claims.FieldByName("Insurance Carrier 1").SetString("CAR1");
    if (n % kTrackedEvery == 0) claims.FieldByName("Insurance Carrier 2").SetString("CAR2");
    claims.Post();
    const std::int64_t claim_number = claims.FieldByName("Claim Number").AsInteger();
    for (int l = 0; l < kLinesPerClaim; ++l) {
      lines.Append();
      lines.FieldByName("Chart Number").SetString(claim.chart);
      lines.FieldByName("Claim Number").SetInteger(claim_number);
      lines.FieldByName("Amount").SetFloat(100);
      lines.Post();
      claim.entries.push_back(lines.FieldByName("Entry Number").AsInteger());
    }
    made.push_back(std::move(claim));
  }
  connection.Commit();
  return made;
}

// Writes a normalised 835 of about `bytes` bytes paying `claims` in turn.
void WriteRemittance(const fs::path& file, const std::vector<PracticeClaim>& claims,
                     std::int64_t bytes) {
  std::ofstream out(file, std::ios::binary);
  out << "ISA*00*          *00*          *ZZ*PAYER          *ZZ*RIR1           *240301*1200*U*"
         "00401*000000001*0*P*:~\r\n"
         "GS*HP*PAYER*RIR1*20240301*1200*1*X*004010X091A1~\r\nST*835*0001~\r\n"
         "BPR*I*1000*C*CHK************20240301~\r\nTRN*1*12345*1999999999~\r\nLX*1~\r\n";
  for (std::size_t n = 0; out.tellp() < bytes; n = (n + 1) % claims.size()) {
    const PracticeClaim& claim = claims[n];
    out << "CLP*" << claim.chart << "*1*300*180*45*12*2024030112345" << n << "*11~\r\n"
        << "NM1*QC*1*DOE*JANE*E***MI*123456789A~\r\nNM1*74*1******C*XYZ123456789~\r\n"
        << "NM1*82*2*PRACTICE GROUP*****XX*1234567893~\r\nREF*F8*A76B04054~\r\n"
        << "DTM*050*20240221~\r\nCAS*CO*45*75~\r\nMOA***MA01~\r\nAMT*AU*255~\r\n";
    for (std::int64_t entry : claim.entries) {
      out << "SVC*HC:99213:25*100*60**1~\r\nDTM*472*20240201~\r\nCAS*CO*45*25*1~\r\n"
          << "CAS*PR*1*10*1*2*5~\r\nREF*6R*" << entry << "~\r\nREF*HPI*1234567893~\r\n"
          << "AMT*B6*75~\r\nLQ*HE*N130~\r\n";
    }
  }
  out << "SE*10*0001~\r\nGE*1*1~\r\nIEA*1*000000001~\r\n";
}

void BM_ImportRemittance(benchmark::State& state) {
  const std::int64_t megabytes = state.range(0);
  char pattern[] = "/tmp/emc-remittance-bench-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  std::unique_ptr<emc::db::Connection> connection =
      emc::db::CreatePractice((folder / "practice").string(), emc::db::SecuritySettings{});
  const std::vector<PracticeClaim> claims = FillPractice(*connection);
  const fs::path file = folder / "remittance.ERA";
  WriteRemittance(file, claims, megabytes * 1000 * 1000);
  const double file_bytes = static_cast<double>(fs::file_size(file));

  emc::base::ScriptedUserInterface ui;
  ResetPeakResidentSize();
  const double rss_before = StatusMiB("VmRSS:");
  int written = 0;
  for (auto _ : state) {
    ui.QueueAnswer(emc::base::Answer::kYesToAll);
    written = emc::remittance::ImportRemittanceTracking(*connection, ui, file).claims_written;
  }
  state.counters["MB/s"] =
      benchmark::Counter(file_bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["claims_written"] = written;
  state.counters["peak_rss_MiB"] = StatusMiB("VmHWM:");
  state.counters["rss_growth_MiB"] = StatusMiB("VmRSS:") - rss_before;
  connection.reset();
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_ImportRemittance)->Arg(10)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
