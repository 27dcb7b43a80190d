// Zmodem throughput of the communication layer against sz and rz joined to
// each other directly, on the same machine in the same run:
//   - up: a 10 MB file from the terminal end of a pseudo-terminal (the
//     program's side) to the controlling end, each end a FileTransfer whose
//     bridge thread joins the protocol program's pipes to the line;
//   - down: the same file the other way;
//   - direct: sz's output piped into rz and rz's into sz, nothing between.
// The layer aims at 0.9 of the direct pair's bytes per second or better
// (the counters up_share and down_share).
//
// RawCeiling shows what the path itself allows: the same 10 MB written by
// one thread and read by another, with no protocol and no bridge, through a
// pipe and through the pseudo-terminal in raw mode each way. A reader of a
// terminal gets at most its line discipline's 4 KB buffer a read, and the
// kernel hands each chunk from writer to reader through a worker thread.
//
//   build/bench/comm_transfer_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "comm/child_process.h"
#include "comm/file_transfer.h"
#include "comm/poll_event_loop.h"
#include "comm/pseudo_terminal.h"
#include "comm/serial_line.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using emc::comm::FileTransfer;

constexpr std::size_t kFileSize = 10 << 20;

// A folder with the 10 MB file in "out/" and an empty "in/", for the run.
struct BenchFolder {
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "comm-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root = pattern;
    fs::create_directories(root / "out");
    fs::create_directories(root / "in");
    std::string bytes(kFileSize, '\0');
    std::mt19937 random(42);
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    std::ofstream(root / "out" / "BENCH.DAT", std::ios::binary) << bytes;
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void ClearIn() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(root / "in")) fs::remove_all(entry, ignored);
  }
  fs::path root;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

using Clock = std::chrono::steady_clock;

// One 10 MB transfer through the layer; the seconds it took, or -1.
double LayerTransfer(bool upward) {
  BenchFolder& folder = Folder();
  folder.ClearIn();
  emc::comm::PollEventLoop loop;
  std::string error;
  emc::comm::PseudoTerminal pty = emc::comm::OpenPseudoTerminal(&error);
  auto far = emc::comm::SerialLine::Adopt(pty.controller_fd, loop);
  pty.controller_fd = -1;
  auto near = emc::comm::SerialLine::Open(pty.terminal_path, {}, loop, &error);
  if (!near) return -1;
  FileTransfer near_end(*near, loop), far_end(*far, loop);
  FileTransfer& sender = upward ? near_end : far_end;
  FileTransfer& receiver = upward ? far_end : near_end;
  sender.set_file_mask((folder.root / "out" / "BENCH.DAT").string());
  receiver.set_destination_folder((folder.root / "in").string());
  std::optional<int> sent, received;
  sender.on_finished = [&](int code) { sent = code; };
  receiver.on_finished = [&](int code) { received = code; };

  const Clock::time_point start = Clock::now();
  receiver.StartReceiving();
  sender.StartSending();
  loop.RunUntil([&] { return sent && received; }, std::chrono::minutes(5));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  std::error_code ignored;
  const bool whole = sent == 0 && received == 0 &&
                     fs::file_size(folder.root / "in" / "BENCH.DAT", ignored) == kFileSize;
  near.reset();
  far.reset();
  emc::comm::ClosePseudoTerminal(pty);
  return whole ? seconds : -1;
}

pid_t Spawn(const std::vector<std::string>& args, int in, int out, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The same file from sz straight into rz; the seconds it took, or -1.
double DirectTransfer() {
  BenchFolder& folder = Folder();
  folder.ClearIn();
  int to_rz[2], to_sz[2];
  if (pipe2(to_rz, O_CLOEXEC) != 0 || pipe2(to_sz, O_CLOEXEC) != 0) return -1;
  const Clock::time_point start = Clock::now();
  const pid_t receiver = Spawn({emc::comm::FindProgram("rz"), "-q", "-b", "-y"}, to_rz[0],
                               to_sz[1], (folder.root / "in").string());
  const pid_t sender =
      Spawn({emc::comm::FindProgram("sz"), "-q", "-b", (folder.root / "out" / "BENCH.DAT").string()},
            to_sz[0], to_rz[1], "");
  for (int fd : {to_rz[0], to_rz[1], to_sz[0], to_sz[1]}) close(fd);
  int status = 0;
  waitpid(sender, &status, 0);
  waitpid(receiver, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::error_code ignored;
  return fs::file_size(folder.root / "in" / "BENCH.DAT", ignored) == kFileSize ? seconds : -1;
}

// Each iteration moves the file up and down through the layer and once
// directly, one right after the other, so that the load of a shared machine
// weighs on all three alike. The counters are bytes per second and the
// layer's share of the direct pair's rate.
void LayerAgainstDirect(benchmark::State& state) {
  double up = 0, down = 0, direct = 0;
  for (auto _ : state) {
    const double up_seconds = LayerTransfer(/*upward=*/true);
    const double down_seconds = LayerTransfer(/*upward=*/false);
    const double direct_seconds = DirectTransfer();
    if (up_seconds < 0 || down_seconds < 0 || direct_seconds < 0) {
      state.SkipWithError("a transfer failed");
      return;
    }
    up += up_seconds;
    down += down_seconds;
    direct += direct_seconds;
  }
  const double bytes = static_cast<double>(state.iterations()) * kFileSize;
  state.counters["layer_up_Bps"] = bytes / up;
  state.counters["layer_down_Bps"] = bytes / down;
  state.counters["direct_Bps"] = bytes / direct;
  state.counters["up_share"] = direct / up;
  state.counters["down_share"] = direct / down;
}
BENCHMARK(LayerAgainstDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// The seconds that 10 MB take from `to` to `from` (blocking descriptors),
// written in 64 KB pieces by a thread of their own.
double CopyThrough(int to, int from) {
  const std::vector<char> bytes(kFileSize, 'x');
  std::vector<char> buffer(64 * 1024);
  const Clock::time_point start = Clock::now();
  std::thread writer([&] {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = write(to, bytes.data() + done, std::min(buffer.size(), bytes.size() - done));
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  });
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(from, buffer.data(), buffer.size());
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  writer.join();
  return got == bytes.size() ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

void RawCeiling(benchmark::State& state) {
  double pipe_seconds = 0, up = 0, down = 0;
  for (auto _ : state) {
    int ends[2];
    std::string error;
    emc::comm::PseudoTerminal pty = emc::comm::OpenPseudoTerminal(&error);
    if (pipe(ends) != 0 || pty.controller_fd < 0) {
      state.SkipWithError("no pipe or pseudo-terminal");
      return;
    }
    const double seconds[] = {CopyThrough(ends[1], ends[0]),
                              CopyThrough(pty.terminal_keeper_fd, pty.controller_fd),
                              CopyThrough(pty.controller_fd, pty.terminal_keeper_fd)};
    close(ends[0]);
    close(ends[1]);
    emc::comm::ClosePseudoTerminal(pty);
    if (seconds[0] < 0 || seconds[1] < 0 || seconds[2] < 0) {
      state.SkipWithError("a copy failed");
      return;
    }
    pipe_seconds += seconds[0];
    up += seconds[1];
    down += seconds[2];
  }
  const double bytes = static_cast<double>(state.iterations()) * kFileSize;
  state.counters["pipe_Bps"] = bytes / pipe_seconds;
  state.counters["pty_up_Bps"] = bytes / up;
  state.counters["pty_down_Bps"] = bytes / down;
}
BENCHMARK(RawCeiling)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
