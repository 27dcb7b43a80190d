// A claim upload through the transmission session at the real clock, as a
// practice sends it: `emctool send-primary RIR1 PRACTICE --yes --speed 1`
// on a demo practice of 10,000 primary claims, against `receiver_sim
// --speed 1` on a pseudo-terminal. The session's own pauses and waits are
// what a person waits for besides the transfers; this measures both.
//
// Times come from the lines the command prints as it goes ("Status: ...",
// "Transfer: ...", "Transfer ended: ..."), each stamped when it arrives,
// and from the board's transcript (when it showed "ready to RECEIVE").
//
// Counters (seconds, wall clock, per run):
//   session_s             dialling to the command's end
//   transfers_s           time inside the protocol programs (upload and
//                         every download)
//   own_waits_s           session_s - transfers_s: pauses, prompts, the
//                         modem's reset and the filing
//   upload_s              the claim file's transfer
//   prompt_to_upload_s    from the board's "ready to RECEIVE" to the start
//                         of the upload
//   upload_MB             the claim file's size
//
//   build/bench/session_wait_bench
//
// The 10,000-claim practice takes a few seconds to make; a run takes a few
// minutes, most of it the pauses the receiver's dialogue asks for.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

struct Line {
  Clock::time_point at;
  std::string text;
};

// Starts `argv` (no shell) with its standard output on a pipe; returns the
// pid and the pipe's read end.
pid_t Start(const std::vector<std::string>& argv, int* output) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  *output = fds[0];
  return pid;
}

// Reads lines from `fd` until `enough` lines came or the pipe closes; each
// line is stamped when its end arrives.
std::vector<Line> ReadLines(int fd, std::size_t enough = static_cast<std::size_t>(-1)) {
  std::vector<Line> lines;
  std::string partial;
  char c;
  while (lines.size() < enough && read(fd, &c, 1) == 1) {
    if (c == '\n') {
      lines.push_back({Clock::now(), partial});
      partial.clear();
    } else {
      partial.push_back(c);
    }
  }
  return lines;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Run(const std::vector<std::string>& argv) {
  int output = -1;
  const pid_t pid = Start(argv, &output);
  ReadLines(output);
  close(output);
  if (Wait(pid) != 0) throw std::runtime_error("failed: " + argv[0] + " " + argv[1]);
}

// "2026-12-13T04:05:06.789Z" as a time point.
Clock::time_point FromTimestamp(const std::string& text) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%dT%H:%M:%S");
  int millis = 0;
  if (text.size() > 20) millis = std::atoi(text.c_str() + 20);
  return Clock::from_time_t(timegm(&tm)) + std::chrono::milliseconds(millis);
}

// When the board's transcript shows it sent a text holding `what`.
Clock::time_point BoardShowed(const fs::path& transcript, const std::string& what) {
  std::ifstream in(transcript);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"direction\":\"out\"") == std::string::npos) continue;
    if (line.find(what) == std::string::npos) continue;
    const std::size_t at = line.find("\"time\":\"") + 8;
    return FromTimestamp(line.substr(at, line.find('"', at) - at));
  }
  throw std::runtime_error("the board never showed " + what);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_UploadAtRealTime(benchmark::State& state) {
  const std::string emctool = EMCTOOL_PATH;
  const std::string simulator = RECEIVER_SIM_PATH;
  const fs::path root = fs::temp_directory_path() / ("session-wait-bench-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path original = root / "original";
  Run({emctool, "init-practice", original.string(), "--demo-claims",
       std::to_string(state.range(0))});

  for (auto _ : state) {
    state.PauseTiming();
    const fs::path practice = root / "practice";
    const fs::path mailbox = root / "mailbox";
    const fs::path transcript = root / "transcript.jsonl";
    fs::remove_all(practice);
    fs::remove_all(mailbox);
    fs::remove(transcript);
    fs::copy(original, practice, fs::copy_options::recursive);
    fs::create_directories(mailbox);
    int board_output = -1;
    const pid_t board = Start({simulator, "--speed", "1", "--id", "S0093271", "--password",
                               "RB4471QX", "--mailbox", mailbox.string(), "--transcript",
                               transcript.string()},
                              &board_output);
    const std::vector<Line> board_lines = ReadLines(board_output, 1);
    if (board_lines.empty()) throw std::runtime_error("receiver_sim says nothing");
    const fs::path registry = root / "registry.ini";
    std::ofstream(registry) << "[Software\\Orvane\\EMC\\Ports]\nCOM1=" << board_lines[0].text
                            << "\n";
    state.ResumeTiming();

    int output = -1;
    const pid_t command = Start({emctool, "send-primary", "RIR1", practice.string(), "--yes",
                                 "--registry", registry.string(), "--speed", "1"},
                                &output);
    const std::vector<Line> lines = ReadLines(output);
    close(output);
    const int exit_code = Wait(command);
    const Clock::time_point ended = Clock::now();

    state.PauseTiming();
    kill(board, SIGTERM);
    Wait(board);
    close(board_output);
    if (exit_code != 0) {
      state.SkipWithError("send-primary failed");
      break;
    }
    Clock::time_point dialling{}, transfer_start{}, upload_start{};
    Clock::duration transfers{}, upload{};
    bool in_transfer = false, uploading = false;
    for (const Line& line : lines) {
      if (dialling == Clock::time_point{} && line.text.starts_with("Status: Dialing")) {
        dialling = line.at;
      } else if (line.text.starts_with("Transfer: ")) {
        in_transfer = true;
        transfer_start = line.at;
        uploading = line.text.ends_with("upload");
        if (uploading) upload_start = line.at;
      } else if (in_transfer && line.text.starts_with("Transfer ended")) {
        in_transfer = false;
        transfers += line.at - transfer_start;
        if (uploading) upload = line.at - transfer_start;
      }
    }
    const double session = Seconds(ended - dialling);
    state.counters["session_s"] = session;
    state.counters["transfers_s"] = Seconds(transfers);
    state.counters["own_waits_s"] = session - Seconds(transfers);
    state.counters["upload_s"] = Seconds(upload);
    state.counters["prompt_to_upload_s"] =
        Seconds(upload_start - BoardShowed(transcript, "ready to RECEIVE"));
    std::uintmax_t size = 0;
    for (const auto& entry : fs::directory_iterator(mailbox / "uploads")) size += entry.file_size();
    state.counters["upload_MB"] = static_cast<double>(size) / 1e6;
    state.ResumeTiming();
  }
  fs::remove_all(root);
}

BENCHMARK(BM_UploadAtRealTime)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
