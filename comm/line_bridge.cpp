#include "comm/line_bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "comm/transit_buffer.h"

namespace emc::comm {

namespace {

// What waits each way: a pipe's whole buffer.
constexpr std::size_t kChunk = 64 * 1024;
// How long a stopped program may take to go before it is killed outright.
constexpr auto kTermGrace = std::chrono::seconds(2);
// How long the program's last output may wait for a line that takes
// nothing (nobody reads the other end) before it is dropped.
constexpr auto kFlushLimit = std::chrono::seconds(2);

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

// Reads and drops what `fd` holds.
TransitBuffer::Source DropAvailable(int fd) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) continue;
    if (n == 0) return TransitBuffer::Source::kEnded;
    return WouldBlock() ? TransitBuffer::Source::kOpen : TransitBuffer::Source::kFailed;
  }
}

void WriteWithin(int fd, std::string_view text, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!text.empty() && std::chrono::steady_clock::now() < until) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && WouldBlock()) {
      pollfd pfd{fd, POLLOUT, 0};
      poll(&pfd, 1, 50);
    } else {
      return;
    }
  }
}

}  // namespace

LineBridge::LineBridge(int line_fd, ChildProcess child, std::string first_input,
                       std::function<void()> on_ended)
    : line_fd_(line_fd), child_(child), first_input_(std::move(first_input)),
      on_ended_(std::move(on_ended)) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    stop_read_ = fds[0];
    stop_write_ = fds[1];
  }
  thread_ = std::thread([this] { Run(); });
}

LineBridge::~LineBridge() {
  if (thread_.joinable()) {
    Cancel("");
    thread_.join();
  }
  close(stop_read_);
  close(stop_write_);
}

void LineBridge::Cancel(std::string cancel_text) {
  if (cancelled_.exchange(true)) return;
  cancel_text_ = std::move(cancel_text);
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = write(stop_write_, &byte, 1);
}

void LineBridge::Run() {
  // A program that dies leaves its input pipe without reader; the write
  // must fail with EPIPE here rather than end the whole process.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);

  TransitBuffer to_line(kChunk);
  TransitBuffer to_child(kChunk, first_input_);
  first_input_.clear();
  bool child_out_open = true;
  bool child_in_open = true;
  bool line_ok = true;
  bool stopping = false;
  bool killed = false;
  auto stop_at = std::chrono::steady_clock::now();
  auto last_written = std::chrono::steady_clock::now();

  const auto stop_program = [&] {
    if (stopping) return;
    stopping = true;
    stop_at = last_written = std::chrono::steady_clock::now();
    kill(child_.pid, SIGTERM);
    if (child_in_open) {
      close(child_.stdin_write);
      child_in_open = false;
    }
  };
  const auto lose_line = [&] {
    line_ok = false;
    line_closed_ = true;
    to_line.Clear();
    stop_program();
  };

  while (child_out_open || (line_ok && !to_line.empty())) {
    pollfd fds[4];
    fds[0] = {stop_read_, POLLIN, 0};
    // A stopped program's output is read (and dropped when the line takes
    // nothing) until it ends, so that it never blocks on a full pipe.
    fds[1] = {child_out_open && (stopping || !to_line.full()) ? child_.stdout_read : -1, POLLIN, 0};
    short line_events = 0;
    if (line_ok && child_in_open && !stopping && !to_child.full()) line_events |= POLLIN;
    if (line_ok && !to_line.empty()) line_events |= POLLOUT;
    fds[2] = {line_events ? line_fd_ : -1, line_events, 0};
    fds[3] = {child_in_open && !to_child.empty() ? child_.stdin_write : -1, POLLOUT, 0};
    const int ready = poll(fds, 4, stopping || !child_out_open ? 100 : -1);
    if (ready < 0 && errno != EINTR) break;
    if ((stopping || !child_out_open) &&
        std::chrono::steady_clock::now() - last_written > kFlushLimit) {
      to_line.Clear();
      if (!child_out_open) break;
    }

    if (fds[0].revents) {
      char drain[64];
      while (read(stop_read_, drain, sizeof drain) > 0) {
      }
      stop_program();
    }
    if (stopping && !killed && std::chrono::steady_clock::now() - stop_at > kTermGrace) {
      kill(child_.pid, SIGKILL);
      killed = true;
    }
    if (fds[1].revents && child_out_open) {
      std::size_t read_now = 0;
      const TransitBuffer::Source source =
          stopping && to_line.full()
              ? DropAvailable(child_.stdout_read)
              : to_line.FillFrom(child_.stdout_read, TransitBuffer::kPipe, &read_now);
      if (source != TransitBuffer::Source::kOpen) {
        child_out_open = false;
        last_written = std::chrono::steady_clock::now();
      }
    }
    if (fds[2].revents & POLLIN) {
      std::size_t received = 0;
      const TransitBuffer::Source source =
          to_child.FillFrom(line_fd_, TransitBuffer::kTerminal, &received);
      bytes_received_ += received;
      if (source != TransitBuffer::Source::kOpen) lose_line();
    } else if (fds[2].revents & (POLLHUP | POLLERR)) {
      lose_line();
    }
    // Writes are tried whenever something waits, not only after poll says
    // there is room: what was just read usually fits at once, and a round of
    // poll per chunk is what costs most here.
    if (line_ok && !to_line.empty()) {
      const ssize_t n = to_line.DrainTo(line_fd_);
      if (n > 0) {
        bytes_sent_ += static_cast<std::uint64_t>(n);
        last_written = std::chrono::steady_clock::now();
      } else if (n < 0 && !WouldBlock()) {
        lose_line();
      }
    }
    if (child_in_open && !to_child.empty()) {
      const ssize_t n = to_child.DrainTo(child_.stdin_write);
      if (n < 0 && !WouldBlock()) {
        close(child_.stdin_write);
        child_in_open = false;
      }
    }
  }

  if (child_in_open) close(child_.stdin_write);
  close(child_.stdout_read);
  int status = 0;
  while (waitpid(child_.pid, &status, 0) < 0 && errno == EINTR) {
  }
  wait_status_ = status;
  unused_input_ = to_child.Contents();
  if (cancelled_ && line_ok && !cancel_text_.empty()) {
    WriteWithin(line_fd_, cancel_text_, std::chrono::milliseconds(1000));
  }
  // A SIGPIPE raised for this thread stays pending while blocked; take it
  // so that it never reaches the process.
  timespec no_wait{0, 0};
  while (sigtimedwait(&pipe_signal, nullptr, &no_wait) > 0) {
  }
  on_ended_();
}

}  // namespace emc::comm
