// The whole claim command as a person runs it, against the practice's own
// dump: `emctool send-primary RIR1 PRACTICE --yes` on a demo practice of
// 10,000 and 100,000 primary claims (one to eight service lines each),
// beside `sqlite3 qzddf.add .dump` of the same practice in the same run.
// Both are started as programs; each run of the command gets a fresh copy
// of the practice, so every run selects, splits and builds the same claims.
//
// The demo receiver RIR1 has a modem port ("Serial Port" COM1); the set-up
// clears the port, so that the command prepares the file to send and ends
// without dialling, as on a workstation without a modem.
//
// Counters (seconds are wall-clock, per run):
//   command_s, dump_s, ratio     the command, the dump, command / dump
//   command_cpu_s, dump_cpu_s    their user + system time
//   peak_anon_MiB                the command's largest anonymous resident
//                                size (RssAnon: its own memory, without the
//                                pages of the database file that the engine
//                                maps), sampled every 2 ms
//   peak_rss_MiB                 the command's largest resident size, mapped
//                                file pages included
//   start-up_s, selection_s, verification-report_s, build_s, check_s,
//   conversion_s                 the steps as the command times them with
//                                --timings; selection_s is the selection and
//                                the split without the verification report;
//                                and the same with _cpu_s: their processor
//                                time
//
//   build/bench/claim_command_bench --benchmark_filter='ClaimCommand/10000/'
//
// The 100,000-claim practice takes a minute or two to make. The machines
// here are shared: compare two versions of the code in one sitting, or by
// command_cpu_s.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exit_code = -1;
  double wall_s = 0;
  double cpu_s = 0;
  double peak_anon_MiB = 0;
  double peak_rss_MiB = 0;
};

// A field of /proc/PID/status in MiB (0 when the process has gone).
double StatusMiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + field.size()) / 1024;
  }
  return 0;
}

// Runs `argv` (no shell) with its standard output to /dev/null and its
// standard error to `error_file`, and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& argv, const fs::path& error_file) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto began = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    const int error = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (null < 0 || error < 0) _exit(126);
    dup2(null, STDOUT_FILENO);
    dup2(error, STDERR_FILENO);
    execvp(args[0], args.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    if (done < 0) throw std::runtime_error("wait4 failed");
    run.peak_anon_MiB = std::max(run.peak_anon_MiB, StatusMiB(pid, "RssAnon:"));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.peak_rss_MiB = static_cast<double>(usage.ru_maxrss) / 1024;
  return run;
}

// "timing: STEP SECONDS s, cpu SECONDS s" lines of emctool --timings, as
// STEP_s and STEP_cpu_s.
std::map<std::string, double> StepTimes(const fs::path& error_file) {
  std::map<std::string, double> steps;
  std::ifstream in(error_file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string label, step, unit, cpu;
    double seconds = 0, cpu_seconds = 0;
    if (words >> label >> step >> seconds >> unit >> cpu >> cpu_seconds && label == "timing:") {
      steps[step + "_s"] += seconds;
      steps[step + "_cpu_s"] += cpu_seconds;
    }
  }
  return steps;
}

// The demo practice of `claims` primary claims, made once per size and
// kept for the runs.
fs::path PristinePractice(const fs::path& folder, int claims) {
  const fs::path practice = folder / "pristine";
  const fs::path log = folder / "set-up.log";
  if (RunProgram({EMCTOOL_PATH, "init-practice", practice.string(), "--demo-claims",
                  std::to_string(claims)},
                 log)
          .exit_code != 0 ||
      RunProgram({"sqlite3", (practice / "qzddf.add").string(),
                  "UPDATE qzecr SET \"Serial Port\" = '' WHERE Code = 'RIR1'"},
                 log)
              .exit_code != 0) {
    throw std::runtime_error("the practice could not be made; see " + log.string());
  }
  return practice;
}

void BM_ClaimCommand(benchmark::State& state) {
  const int claims = static_cast<int>(state.range(0));
  char pattern[] = "/tmp/emc-claim-command-bench-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const fs::path pristine = PristinePractice(folder, claims);
  const fs::path practice = folder / "practice";
  const fs::path errors = folder / "stderr.txt";

  ProgramRun total_command, total_dump;
  std::map<std::string, double> total_steps;
  for (auto _ : state) {
    fs::remove_all(practice);
    fs::copy(pristine, practice, fs::copy_options::recursive);
    const ProgramRun dump =
        RunProgram({"sqlite3", (practice / "qzddf.add").string(), ".dump"}, errors);
    const ProgramRun command = RunProgram(
        {EMCTOOL_PATH, "send-primary", "RIR1", practice.string(), "--yes", "--timings"}, errors);
    if (dump.exit_code != 0 || command.exit_code != 0) {
      state.SkipWithError(("the dump or the command failed; see " + errors.string()).c_str());
      break;
    }
    state.SetIterationTime(command.wall_s);
    total_command.wall_s += command.wall_s;
    total_command.cpu_s += command.cpu_s;
    total_command.peak_anon_MiB = std::max(total_command.peak_anon_MiB, command.peak_anon_MiB);
    total_command.peak_rss_MiB = std::max(total_command.peak_rss_MiB, command.peak_rss_MiB);
    total_dump.wall_s += dump.wall_s;
    total_dump.cpu_s += dump.cpu_s;
    for (const auto& [step, seconds] : StepTimes(errors)) total_steps[step] += seconds;
  }

  const double runs = static_cast<double>(state.iterations());
  if (runs > 0) {
    state.counters["command_s"] = total_command.wall_s / runs;
    state.counters["command_cpu_s"] = total_command.cpu_s / runs;
    state.counters["dump_s"] = total_dump.wall_s / runs;
    state.counters["dump_cpu_s"] = total_dump.cpu_s / runs;
    state.counters["ratio"] = total_command.wall_s / total_dump.wall_s;
    state.counters["peak_anon_MiB"] = total_command.peak_anon_MiB;
    state.counters["peak_rss_MiB"] = total_command.peak_rss_MiB;
    // The selection's time includes the report it offers; shown apart.
    total_steps["selection_s"] -= total_steps["verification-report_s"];
    total_steps["selection_cpu_s"] -= total_steps["verification-report_cpu_s"];
    for (const auto& [step, seconds] : total_steps) state.counters[step] = seconds / runs;
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_ClaimCommand)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
// Minutes a run on a busy machine: once is enough to see the memory stay.
BENCHMARK(BM_ClaimCommand)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
