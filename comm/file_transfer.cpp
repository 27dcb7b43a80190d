#include "comm/file_transfer.h"

#include <fnmatch.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "comm/child_process.h"
#include "comm/line_bridge.h"
#include "comm/received_name.h"
#include "comm/received_name_guard.h"

namespace emc::comm {

namespace fs = std::filesystem;

namespace {

// What makes a Zmodem peer give up at once: eight CAN, then backspaces to
// wipe them from a terminal that shows them.
const std::string kZmodemCancel = std::string(8, '\x18') + std::string(8, '\b');

// The files a mask names, in name order. "*.*" means every file, as on the
// platform the masks come from.
std::vector<fs::path> FilesMatching(const std::string& mask) {
  const fs::path path(mask);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string pattern = path.filename().string();
  if (pattern == "*.*") pattern = "*";
  std::vector<fs::path> files;
  std::error_code error;
  if (pattern.find_first_of("*?[") == std::string::npos) {
    if (fs::is_regular_file(path, error)) files.push_back(path);
    return files;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (fnmatch(pattern.c_str(), entry.path().filename().c_str(), 0) == 0) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What a program has written so far, by the kernel's count: sz maps the file
// it sends into memory, so its file position tells nothing.
std::uint64_t BytesWrittenBy(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "wchar:") return value;
  }
  return 0;
}

const char* PackageOf(const std::string& program, const ProtocolPrograms& programs) {
  return program == programs.gkermit ? "gkermit" : "lrzsz";
}

}  // namespace

struct FileTransfer::Running {
  bool sending = false;
  std::vector<fs::path> files;      // sending
  fs::path receiving_folder;        // receiving: the private temporary folder
  std::chrono::steady_clock::time_point started;
  EventLoop::TimerId progress_timer = 0;
  pid_t pid = -1;
  int cancel_code = kTransferCancelled;
  // The line's settings before a sender got the line: a program may set up
  // the terminal it writes to, and one that is killed cannot put them back.
  std::optional<termios> line_settings;
  // Receiving: the names the program got for the files; it outlives the
  // bridge that feeds it.
  std::unique_ptr<ReceivedNameGuard> names;
  std::unique_ptr<LineBridge> bridge;
};

FileTransfer::FileTransfer(SerialLine& line, EventLoop& loop, ProtocolPrograms programs)
    : line_(line), loop_(loop), programs_(std::move(programs)) {}

FileTransfer::~FileTransfer() {
  if (!running_) return;
  loop_.CancelTimer(running_->progress_timer);
  running_->bridge.reset();  // stops the program and joins
  std::error_code ignored;
  if (!running_->receiving_folder.empty()) fs::remove_all(running_->receiving_folder, ignored);
  RestoreLine(*running_);
  line_.Resume("");
}

void FileTransfer::RestoreLine(const Running& running) {
  if (running.line_settings) tcsetattr(line_.fd(), TCSANOW, &*running.line_settings);
}

void FileTransfer::StartSending() { Start(true); }
void FileTransfer::StartReceiving() { Start(false); }

void FileTransfer::Start(bool sending) {
  if (running_) return;
  const std::string& program_name =
      protocol_ == Protocol::kKermit ? programs_.gkermit : (sending ? programs_.sz : programs_.rz);
  const std::string program = FindProgram(program_name);
  if (program.empty()) {
    Finish(kProgramMissing, "The protocol program \"" + program_name +
                                "\" is not installed (Debian package " +
                                PackageOf(program_name, programs_) + ").");
    return;
  }

  auto running = std::make_unique<Running>();
  running->sending = sending;
  std::vector<std::string> argv{program};
  if (protocol_ == Protocol::kKermit && kermit_packet_timeout_ > 0) {
    argv.insert(argv.end(), {"-b", std::to_string(kermit_packet_timeout_)});
  }
  std::string working_folder;
  if (sending) {
    running->files = FilesMatching(file_mask_);
    if (running->files.empty()) {
      Finish(kNoFilesToSend, "No file matches " + file_mask_ + ".");
      return;
    }
    if (protocol_ == Protocol::kKermit) {
      // -X: standard input and output are taken as they are, never set up
      // as a terminal; -i: the bytes go as they are; -P: the name goes as
      // it is, and must come before -s, which takes the rest of the
      // arguments as files.
      argv.insert(argv.end(), {"-X", "-q", "-i", "-P", "-s"});
    } else {
      argv.insert(argv.end(), {"-q", "-b", "--"});
    }
    for (const fs::path& file : running->files) argv.push_back(file.string());
  } else {
    std::string folder_template = (fs::path(destination_folder_) / ".receiving-XXXXXX").string();
    if (mkdtemp(folder_template.data()) == nullptr) {
      Finish(kFileError, "Cannot create a receiving folder in " + destination_folder_ + ".");
      return;
    }
    running->receiving_folder = folder_template;
    working_folder = folder_template;
    running->names = ReceivedNameGuard::For(protocol_);
    if (protocol_ == Protocol::kKermit) {
      // -S: no streaming, so that a packet the sender repeats while it
      // waits for the first answer is answered again rather than taken for
      // a transmission error.
      argv.insert(argv.end(), {"-X", "-q", "-i", "-P", "-S", "-r"});
    } else {
      // -y: a name that exists already is overwritten (the folder is new, so
      // only a batch naming one file twice meets it); -R: refuses what the
      // guard would have let through with a path all the same.
      argv.insert(argv.end(), {"-q", "-b", "-y", "-R"});
    }
  }

  // The file's bytes go straight from a sender to the line where the line is
  // a terminal of its own. A receiver reads a pipe: rz flushes a terminal it
  // reads as it leaves, which would throw away the board's first words after
  // the transfer, and gkermit needs the sender's first packet, which the line
  // may have read already.
  ChildStreams streams;
  const int program_line = sending ? line_.OpenTerminalForProgram() : -1;
  if (program_line >= 0) {
    termios settings{};
    if (tcgetattr(program_line, &settings) == 0) running->line_settings = settings;
    streams.output = program_line;
  }
  std::string error;
  const ChildProcess child = StartChild(argv, working_folder, streams, &error);
  if (program_line >= 0) close(program_line);
  if (child.pid < 0) {
    std::error_code ignored;
    if (!running->receiving_folder.empty()) fs::remove_all(running->receiving_folder, ignored);
    Finish(kProgramMissing, "Cannot start " + program + ": " + error);
    return;
  }
  running->started = std::chrono::steady_clock::now();
  running->pid = child.pid;
  Running* raw = running.get();
  running_ = std::move(running);
  std::weak_ptr<int> alive = alive_;
  raw->bridge = std::make_unique<LineBridge>(
      line_.fd(), child, line_.Suspend(),
      [this, raw, alive] {
        loop_.Post([this, raw, alive] {
          if (!alive.expired() && running_.get() == raw) OnProgramEnded();
        });
      },
      raw->names.get());

  // The progress timer ticks in real time, whatever the loop's speed.
  const Duration interval = loop_.Nominal(progress_interval_);
  auto report = std::make_shared<std::function<void()>>();
  *report = [this, raw, interval, report] {
    if (running_.get() != raw) return;
    if (on_progress) on_progress(ProgressOf(*raw, /*ended=*/false));
    raw->progress_timer = loop_.StartTimer(interval, *report);
  };
  raw->progress_timer = loop_.StartTimer(interval, *report);
}

void FileTransfer::Cancel(int code) {
  if (!running_) return;
  running_->cancel_code = code;
  running_->bridge->Cancel(protocol_ == Protocol::kZmodem ? kZmodemCancel : std::string());
}

TransferProgress FileTransfer::ProgressOf(const Running& running, bool ended) const {
  TransferProgress progress;
  if (running.sending) {
    // Once the program has ended its counters are gone with it.
    progress.bytes = ended ? std::numeric_limits<std::uint64_t>::max() : BytesWrittenBy(running.pid);
    // The file under way: the first whose end the bytes sent have not
    // passed yet.
    std::uint64_t passed = 0;
    for (const fs::path& file : running.files) {
      std::error_code ignored;
      passed += fs::file_size(file, ignored);
      progress.file = file.filename().string();
      if (passed >= progress.bytes) break;
    }
    if (ended) progress.bytes = passed;
  } else {
    std::error_code ignored;
    fs::file_time_type newest{};
    for (const fs::directory_entry& entry :
         fs::directory_iterator(running.receiving_folder, ignored)) {
      progress.bytes += entry.file_size(ignored);
      const fs::file_time_type written = entry.last_write_time(ignored);
      if (progress.file.empty() || written > newest) {
        newest = written;
        // Shown under its sender's name: the program's name is the guard's.
        const std::string stored = entry.path().filename().string();
        const std::optional<std::string> sender = running.names->SenderNameOf(stored);
        progress.file = sender ? LastNameComponent(*sender) : stored;
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - running.started).count();
  progress.bytes_per_second = seconds > 0 ? static_cast<double>(progress.bytes) / seconds : 0;
  return progress;
}

void FileTransfer::OnProgramEnded() {
  std::unique_ptr<Running> running = std::move(running_);
  loop_.CancelTimer(running->progress_timer);
  LineBridge& bridge = *running->bridge;
  RestoreLine(*running);
  line_.Resume(bridge.unused_input());

  int code = 0;
  std::string message;
  const int status = bridge.wait_status();
  if (bridge.cancelled()) {
    code = running->cancel_code;
    message = code == kCarrierLost ? "The carrier was lost during the transfer."
                                   : "The transfer was cancelled.";
  } else if (WIFSIGNALED(status)) {
    code = 256 + WTERMSIG(status);
    message = "The protocol program was stopped by signal " + std::to_string(WTERMSIG(status)) + ".";
  } else if (WEXITSTATUS(status) != 0) {
    code = bridge.line_closed() ? kLineClosed : WEXITSTATUS(status);
    message = bridge.line_closed() ? "The line closed during the transfer."
                                   : "The protocol program ended with status " +
                                         std::to_string(WEXITSTATUS(status)) + ".";
  }
  if (code == 0 && on_progress) on_progress(ProgressOf(*running, /*ended=*/true));
  if (code == 0 && !running->sending) {
    running->bridge.reset();
    code = DeliverReceivedFiles(running->receiving_folder.string(), *running->names, &message);
  }
  std::error_code ignored;
  if (!running->receiving_folder.empty()) fs::remove_all(running->receiving_folder, ignored);
  running.reset();
  Finish(code, message);
}

int FileTransfer::DeliverReceivedFiles(const std::string& folder, const ReceivedNameGuard& names,
                                       std::string* message) {
  struct Received {
    fs::path path;
    fs::file_time_type written;
  };
  std::vector<Received> received;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) received.push_back({entry.path(), entry.last_write_time(error)});
  }
  // In the order they came.
  std::stable_sort(received.begin(), received.end(),
                   [](const Received& a, const Received& b) { return a.written < b.written; });
  int code = 0;
  for (const Received& file : received) {
    const std::optional<std::string> sender_name =
        names.SenderNameOf(file.path.filename().string());
    if (!sender_name || file.path.parent_path() != fs::path(folder)) {
      code = kNameRefused;
      *message = "A received file came under a name the transfer did not give it.";
      continue;
    }
    // A name with nothing left is offered empty: the handler may still
    // store the file under a name of its own.
    std::string name = ReducedReceivedName(*sender_name);
    bool accept = true;
    if (on_accept_file) on_accept_file(name, accept);
    if (accept && name.empty()) {
      code = kNameRefused;
      *message = "A received file name was refused.";
      continue;
    }
    if (!accept) continue;
    fs::path target(name);
    if (target.is_relative()) target = fs::path(destination_folder_) / target;
    fs::rename(file.path, target, error);
    if (error) {
      // Another file system: copy, then drop the received copy.
      error.clear();
      fs::copy_file(file.path, target, fs::copy_options::overwrite_existing, error);
    }
    if (error) {
      code = kFileError;
      *message = "Cannot store " + target.string() + ": " + error.message();
    }
  }
  return code;
}

void FileTransfer::Finish(int code, std::string message) {
  std::weak_ptr<int> alive = alive_;
  loop_.Post([this, alive, code, message = std::move(message)] {
    if (alive.expired()) return;
    if (code != 0 && on_error) on_error(code, message);
    if (on_finished) on_finished(code);
  });
}

}  // namespace emc::comm
