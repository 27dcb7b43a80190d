// Zmodem throughput of the communication layer against sz and rz joined to
// each other directly, on the same machine in the same run:
//   - Layer/0: a 10 MB file up, from the terminal end of a pseudo-terminal
//     (the program's side) to the controlling end, each end a FileTransfer
//     whose bridge thread joins the protocol program's pipes to the line;
//   - Layer/1: the same file down, the other way;
//   - Direct: sz's output piped into rz and rz's into sz, nothing between.
// The layer aims at 0.9 of the direct pair's bytes per second or better.
//
//   build/bench/comm_transfer_bench

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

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

void Layer(benchmark::State& state) {
  const bool upward = state.range(0) == 0;
  BenchFolder& folder = Folder();
  for (auto _ : state) {
    state.PauseTiming();
    folder.ClearIn();
    emc::comm::PollEventLoop loop;
    std::string error;
    emc::comm::PseudoTerminal pty = emc::comm::OpenPseudoTerminal(&error);
    auto far = emc::comm::SerialLine::Adopt(pty.controller_fd, loop);
    pty.controller_fd = -1;
    auto near = emc::comm::SerialLine::Open(pty.terminal_path, {}, loop, &error);
    if (!near) {
      state.SkipWithError(error.c_str());
      return;
    }
    FileTransfer near_end(*near, loop), far_end(*far, loop);
    FileTransfer& sender = upward ? near_end : far_end;
    FileTransfer& receiver = upward ? far_end : near_end;
    sender.set_file_mask((folder.root / "out" / "BENCH.DAT").string());
    receiver.set_destination_folder((folder.root / "in").string());
    std::optional<int> sent, received;
    sender.on_finished = [&](int code) { sent = code; };
    receiver.on_finished = [&](int code) { received = code; };
    state.ResumeTiming();

    receiver.StartReceiving();
    sender.StartSending();
    loop.RunUntil([&] { return sent && received; }, std::chrono::minutes(5));

    state.PauseTiming();
    if (sent != 0 || received != 0 || fs::file_size(folder.root / "in" / "BENCH.DAT") != kFileSize) {
      state.SkipWithError("transfer failed");
    }
    near.reset();
    far.reset();
    emc::comm::ClosePseudoTerminal(pty);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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

void Direct(benchmark::State& state) {
  BenchFolder& folder = Folder();
  const std::string sz = emc::comm::FindProgram("sz");
  const std::string rz = emc::comm::FindProgram("rz");
  for (auto _ : state) {
    state.PauseTiming();
    folder.ClearIn();
    int to_rz[2], to_sz[2];
    if (pipe2(to_rz, O_CLOEXEC) != 0 || pipe2(to_sz, O_CLOEXEC) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    state.ResumeTiming();
    const pid_t receiver = Spawn({rz, "-q", "-b", "-y"}, to_rz[0], to_sz[1],
                                 (folder.root / "in").string());
    const pid_t sender = Spawn({sz, "-q", "-b", (folder.root / "out" / "BENCH.DAT").string()},
                               to_sz[0], to_rz[1], "");
    for (int fd : {to_rz[0], to_rz[1], to_sz[0], to_sz[1]}) close(fd);
    int status = 0;
    waitpid(sender, &status, 0);
    waitpid(receiver, &status, 0);
    state.PauseTiming();
    if (fs::file_size(folder.root / "in" / "BENCH.DAT") != kFileSize) {
      state.SkipWithError("direct transfer failed");
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(Direct)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
