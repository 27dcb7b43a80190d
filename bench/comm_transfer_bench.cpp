// Zmodem throughput of the communication layer against sz and rz joined to
// each other directly, on the same machine in the same run. The layer aims at
// 0.9 of the direct pair's bytes per second or better (the counters up_share
// and down_share).
//
// LayerAgainstPeer is the layer as it is used: our end of the line is a
// FileTransfer on the terminal end of a pseudo-terminal, opened by its path
// as the program opens its modem port, and the other end is what a bulletin
// board runs, a bare sz or rz whose standard input and output are the
// controlling end itself. Up is a 10 MB file from the layer to the peer,
// down the same file from the peer to the layer. A bare program on a
// pseudo-terminal may lose its last bytes: a transfer that fails is counted
// (up_failures, down_failures), told on standard error and left out of the
// rates; one that only lost the peer's closing "OO" is counted apart
// (up_lost_endings, down_lost_endings) and timed to the peer's end (see
// PeerTransfer).
//
// LayerAgainstDirect has a FileTransfer at both ends of the pseudo-terminal.
// The controlling end is no terminal of its own, so its program talks
// through the bridge, whose thread runs beside sz and rz where the direct
// pair alone already fills both cores of a two-core machine.
//
// In both, direct is sz's output piped into rz and rz's into sz, nothing
// between. PairOnTerminal is what the pseudo-terminal leaves of that, the
// ceiling of the layer's shares: a bare sz and rz at its two ends, the
// layer's programs without the layer.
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
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// How one transfer went: its seconds, or what failed.
struct TransferRun {
  double seconds = -1;
  std::string failure;
  bool lost_ending = false;  // see PeerTransfer
};

// Whether the file arrived whole under "in/" (in a receiving program's
// folder, too); a failure's text otherwise.
std::string ArrivalFailure() {
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(Folder().root / "in", error)) {
    if (entry.path().filename() != "BENCH.DAT") continue;
    const auto size = entry.file_size(error);
    return !error && size == kFileSize ? "" : std::to_string(size) + " bytes arrived";
  }
  return "no file arrived";
}

std::string FinishText(const std::optional<int>& code) {
  return code ? std::to_string(*code) : "nothing (still running)";
}

// One 10 MB transfer with a FileTransfer at each end of the pseudo-terminal.
TransferRun BothEndsTransfer(bool upward) {
  BenchFolder& folder = Folder();
  folder.ClearIn();
  emc::comm::PollEventLoop loop;
  std::string error;
  emc::comm::PseudoTerminal pty = emc::comm::OpenPseudoTerminal(&error);
  if (pty.controller_fd < 0) return {-1, error};
  TransferRun run;
  {
    auto far = emc::comm::SerialLine::Adopt(pty.controller_fd, loop);
    pty.controller_fd = -1;
    auto near = emc::comm::SerialLine::Open(pty.terminal_path, {}, loop, &error);
    if (!near) {
      emc::comm::ClosePseudoTerminal(pty);
      return {-1, error};
    }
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
    loop.RunUntil([&] { return sent && received; }, std::chrono::minutes(1));
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();

    run.failure = ArrivalFailure();
    if (sent != 0 || received != 0 || !run.failure.empty()) {
      run.failure = "sender finished with " + FinishText(sent) + ", receiver with " +
                    FinishText(received) + "; " +
                    (run.failure.empty() ? "file whole" : run.failure);
    }
  }
  emc::comm::ClosePseudoTerminal(pty);
  return run;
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

std::string StatusText(const std::optional<int>& status) {
  if (!status) return "nothing (still running after a minute)";
  if (WIFSIGNALED(*status)) return "signal " + std::to_string(WTERMSIG(*status));
  return std::to_string(WEXITSTATUS(*status));
}

// One 10 MB transfer between the layer on the terminal end and a bare sz
// (down) or rz (up) on the controlling end.
TransferRun PeerTransfer(bool upward) {
  BenchFolder& folder = Folder();
  folder.ClearIn();
  emc::comm::PollEventLoop loop;
  std::string error;
  emc::comm::PseudoTerminal pty = emc::comm::OpenPseudoTerminal(&error);
  if (pty.controller_fd < 0) return {-1, error};
  const std::string file = (folder.root / "out" / "BENCH.DAT").string();
  const std::string in_folder = (folder.root / "in").string();
  TransferRun run;
  {
    auto line = emc::comm::SerialLine::Open(pty.terminal_path, {}, loop, &error);
    if (!line) {
      emc::comm::ClosePseudoTerminal(pty);
      return {-1, error};
    }
    FileTransfer layer(*line, loop);
    std::optional<int> layer_code, peer_status;
    Clock::time_point peer_ended;
    layer.on_finished = [&](int code) { layer_code = code; };

    const Clock::time_point start = Clock::now();
    pid_t peer = -1;
    if (upward) {
      peer = Spawn({emc::comm::FindProgram("rz"), "-q", "-b", "-y"}, pty.controller_fd,
                   pty.controller_fd, in_folder);
      layer.set_file_mask(file);
      layer.StartSending();
    } else {
      layer.set_destination_folder(in_folder);
      layer.StartReceiving();
      peer = Spawn({emc::comm::FindProgram("sz"), "-q", "-b", file}, pty.controller_fd,
                   pty.controller_fd, "");
    }
    // The controlling end stays open here after the peer has ended, as a
    // board's line stays up.
    if (peer < 0) {
      emc::comm::ClosePseudoTerminal(pty);
      return {-1, "cannot start the peer"};
    }
    std::thread waiter([&loop, &peer_status, &peer_ended, peer] {
      int status = 0;
      waitpid(peer, &status, 0);
      const Clock::time_point ended = Clock::now();
      loop.Post([&peer_status, &peer_ended, status, ended] {
        peer_status = status;
        peer_ended = ended;
      });
    });
    loop.RunUntil([&] { return peer_status.has_value(); }, std::chrono::minutes(1));
    // Once the peer has ended, the layer's program has had all it will get
    // and ends at once. But the peer drains and flushes the terminal as it
    // leaves, and on a pseudo-terminal the drain does not wait for the other
    // end to have read: the flush throws away the peer's last bytes when the
    // kernel has not yet passed them on, as on a loaded machine it mostly
    // has not. When those are the "OO" after the final headers of a
    // successful sz, rz waits three times ten seconds for them and then ends
    // well. A modem line carries them before the drain returns, so such a
    // lost ending is counted apart, the transfer timed to the peer's end and
    // the file checked in the receiving program's folder; the layer is then
    // cancelled rather than waited for.
    if (peer_status) loop.RunUntil([&] { return layer_code.has_value(); }, std::chrono::seconds(2));
    Clock::time_point end = Clock::now();
    if (!peer_status) kill(peer, SIGKILL);
    run.lost_ending = !layer_code && peer_status == 0;
    if (run.lost_ending) end = peer_ended;
    run.seconds = std::chrono::duration<double>(end - start).count();
    waiter.join();

    run.failure = ArrivalFailure();
    if (run.lost_ending) {
      if (!run.failure.empty()) run.failure = "the peer ended well, but " + run.failure;
    } else if (layer_code != 0 || !peer_status || *peer_status != 0 || !run.failure.empty()) {
      run.failure = "layer finished with " + FinishText(layer_code) + ", peer " +
                    (upward ? "rz" : "sz") + " with " + StatusText(peer_status) + "; " +
                    (run.failure.empty() ? "file whole" : run.failure);
    }
  }
  emc::comm::ClosePseudoTerminal(pty);
  return run;
}

// One 10 MB transfer between bare programs at the two ends of the
// pseudo-terminal, sz on the terminal end and rz on the controlling end (up)
// or the other way round (down), timed to the sender's end: the receiver may
// wait for an "OO" that the sender's last flush threw away (see
// PeerTransfer), and is then stopped, its file being whole already.
TransferRun BarePairTransfer(bool upward) {
  BenchFolder& folder = Folder();
  folder.ClearIn();
  std::string error;
  emc::comm::PseudoTerminal pty = emc::comm::OpenPseudoTerminal(&error);
  if (pty.controller_fd < 0) return {-1, error};
  // A descriptor of its own, blocking, as the programs expect; the
  // pseudo-terminal's keeper has made the terminal end raw.
  const int terminal = open(pty.terminal_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const int sender_end = upward ? terminal : pty.controller_fd;
  const int receiver_end = upward ? pty.controller_fd : terminal;
  const Clock::time_point start = Clock::now();
  const pid_t receiver = Spawn({emc::comm::FindProgram("rz"), "-q", "-b", "-y"}, receiver_end,
                               receiver_end, (folder.root / "in").string());
  const pid_t sender =
      Spawn({emc::comm::FindProgram("sz"), "-q", "-b", (folder.root / "out" / "BENCH.DAT").string()},
            sender_end, sender_end, "");
  int status = 0;
  waitpid(sender, &status, 0);
  TransferRun run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (int waited = 0; waited < 20 && waitpid(receiver, nullptr, WNOHANG) == 0; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (kill(receiver, SIGKILL) == 0) {
    run.lost_ending = true;
    waitpid(receiver, nullptr, 0);
  }
  close(terminal);
  emc::comm::ClosePseudoTerminal(pty);
  run.failure = ArrivalFailure();
  if (status != 0 && run.failure.empty()) run.failure = "sz ended with " + StatusText(status);
  return run;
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
  return ArrivalFailure().empty() ? seconds : -1;
}

// Each iteration moves the file up and down through the layer and once
// directly, one right after the other, so that the load of a shared machine
// weighs on all three alike. The counters are bytes per second, the layer's
// share of the direct pair's rate, the layer's transfers that failed and
// those whose ending the peer lost, each told on standard error; a failed
// transfer's time counts in no rate.
void CompareWithDirect(benchmark::State& state, const char* case_name,
                       TransferRun (*transfer)(bool upward)) {
  struct Way {
    const char* name;
    double seconds = 0;
    int failures = 0;
    int lost_endings = 0;
  } ways[] = {{"up"}, {"down"}};
  double direct = 0;
  for (auto _ : state) {
    for (Way& way : ways) {
      const TransferRun run = transfer(&way == &ways[0]);
      if (run.failure.empty()) {
        way.seconds += run.seconds;
        if (run.lost_ending) {
          ++way.lost_endings;
          std::fprintf(stderr, "%s: %s transfer lost its ending; timed without it: %.3f s\n",
                       case_name, way.name, run.seconds);
        }
      } else {
        ++way.failures;
        std::fprintf(stderr, "%s: %s transfer failed: %s\n", case_name, way.name,
                     run.failure.c_str());
      }
    }
    const double direct_seconds = DirectTransfer();
    if (direct_seconds < 0) {
      state.SkipWithError("the direct pair failed");
      return;
    }
    direct += direct_seconds;
  }
  const auto iterations = static_cast<double>(state.iterations());
  const double direct_rate = iterations * kFileSize / direct;
  state.counters["direct_Bps"] = direct_rate;
  for (const Way& way : ways) {
    const std::string name = way.name;
    state.counters[name + "_failures"] = way.failures;
    state.counters[name + "_lost_endings"] = way.lost_endings;
    if (way.failures == state.iterations()) continue;
    const double rate = (iterations - way.failures) * kFileSize / way.seconds;
    state.counters["layer_" + name + "_Bps"] = rate;
    state.counters[name + "_share"] = rate / direct_rate;
  }
}

void LayerAgainstPeer(benchmark::State& state) {
  CompareWithDirect(state, "LayerAgainstPeer", PeerTransfer);
}
BENCHMARK(LayerAgainstPeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void LayerAgainstDirect(benchmark::State& state) {
  CompareWithDirect(state, "LayerAgainstDirect", BothEndsTransfer);
}
BENCHMARK(LayerAgainstDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void PairOnTerminal(benchmark::State& state) {
  CompareWithDirect(state, "PairOnTerminal", BarePairTransfer);
}
BENCHMARK(PairOnTerminal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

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
