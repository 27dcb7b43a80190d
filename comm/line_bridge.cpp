#include "comm/line_bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace emc::comm {

namespace {

// As much as one pipe or pty read brings; more only adds latency.
constexpr std::size_t kChunk = 64 * 1024;
// How long a stopped program may take to go before it is killed outright.
constexpr auto kTermGrace = std::chrono::seconds(2);
// How long the program's last output may wait for a line that takes
// nothing (nobody reads the other end) before it is dropped.
constexpr auto kFlushLimit = std::chrono::seconds(2);

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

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
                       std::function<void()> on_ended, InputFilter* filter)
    : line_fd_(line_fd), child_(child), on_ended_(std::move(on_ended)), filter_(filter) {
  if (filter_) {
    filter_->Feed(first_input, to_child_);
  } else {
    to_child_ = std::move(first_input);
  }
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

  // Readable once the program has ended: a program writing on the line
  // itself leaves no pipe whose end would tell. Without it (an old kernel)
  // the loop looks every tenth of a second. (The C library's wrapper of
  // this call is not declared for C++ in Debian 12.)
  const int ended_fd = static_cast<int>(syscall(SYS_pidfd_open, child_.pid, 0));
  bool child_running = true;
  std::string to_line;
  bool child_out_open = child_.stdout_read >= 0;
  bool child_in_open = child_.stdin_write >= 0;
  // The latest bytes put into the program's input pipe. A program that ends
  // leaves what it never read there: the board's next prompt, shown the
  // moment its own program ended, is then taken back from this tail as the
  // pipe says how much of it is unread.
  std::string in_pipe;
  int pipe_size = child_in_open ? fcntl(child_.stdin_write, F_GETPIPE_SZ) : 0;
  if (pipe_size <= 0) pipe_size = static_cast<int>(kChunk);
  const auto close_child_input = [&] {
    int unread = 0;
    if (ioctl(child_.stdin_write, FIONREAD, &unread) == 0 && unread > 0) {
      const std::size_t kept = std::min(static_cast<std::size_t>(unread), in_pipe.size());
      to_child_.insert(0, in_pipe, in_pipe.size() - kept, kept);
    }
    close(child_.stdin_write);
    child_in_open = false;
  };
  bool line_ok = true;
  bool stopping = false;
  bool killed = false;
  auto stop_at = std::chrono::steady_clock::now();
  auto last_written = std::chrono::steady_clock::now();
  char buffer[kChunk];

  const auto stop_program = [&] {
    if (stopping) return;
    stopping = true;
    stop_at = last_written = std::chrono::steady_clock::now();
    if (child_running) kill(child_.pid, SIGTERM);
    if (child_in_open) close_child_input();
  };
  const auto lose_line = [&] {
    line_ok = false;
    line_closed_ = true;
    to_line.clear();
    stop_program();
  };
  const auto reap = [&] {
    int status = 0;
    if (waitpid(child_.pid, &status, WNOHANG) != child_.pid) return;
    child_running = false;
    wait_status_ = status;
    last_written = std::chrono::steady_clock::now();
    if (child_in_open) close_child_input();
  };

  while (child_running || child_out_open || (line_ok && !to_line.empty())) {
    pollfd fds[5];
    fds[0] = {stop_read_, POLLIN, 0};
    // A stopped program's output is read (and dropped when the line takes
    // nothing) until it ends, so that it never blocks on a full pipe. An
    // ended program's is read whole: the pipe holds no more than its size,
    // and its end is what lets the flush limit below apply.
    fds[1] = {child_out_open && (stopping || !child_running || to_line.size() < kChunk)
                  ? child_.stdout_read
                  : -1,
              POLLIN, 0};
    // The line is watched even with nothing to move, for its hang-up.
    short line_events = 0;
    if (child_in_open && !stopping && to_child_.size() < kChunk) line_events |= POLLIN;
    if (!to_line.empty()) line_events |= POLLOUT;
    fds[2] = {line_ok ? line_fd_ : -1, line_events, 0};
    fds[3] = {child_in_open && !to_child_.empty() ? child_.stdin_write : -1, POLLOUT, 0};
    fds[4] = {child_running ? ended_fd : -1, POLLIN, 0};
    const bool timed = stopping || !child_running || ended_fd < 0;
    const int ready = poll(fds, 5, timed ? 100 : -1);
    if (ready < 0 && errno != EINTR) break;
    if (child_running && (fds[4].revents || ended_fd < 0)) reap();
    const bool program_done = !child_running && !child_out_open;
    if ((stopping || program_done) &&
        std::chrono::steady_clock::now() - last_written > kFlushLimit) {
      to_line.clear();
      if (program_done) break;
    }

    if (fds[0].revents) {
      while (read(stop_read_, buffer, sizeof buffer) > 0) {
      }
      stop_program();
    }
    if (stopping && child_running && !killed &&
        std::chrono::steady_clock::now() - stop_at > kTermGrace) {
      kill(child_.pid, SIGKILL);
      killed = true;
    }
    // Reads go on until the source is dry or the buffer is full: a pty hands
    // out a few kilobytes per read, and each round of poll costs more than a
    // read that finds nothing.
    while (fds[1].revents && child_out_open) {
      const ssize_t n = read(child_.stdout_read, buffer, sizeof buffer);
      if (n > 0) {
        if (!stopping || to_line.size() < kChunk) {
          to_line.append(buffer, static_cast<std::size_t>(n));
        }
        if (to_line.size() >= kChunk && !stopping && child_running) break;
      } else {
        if (n == 0 || !WouldBlock()) {
          child_out_open = false;
          close(child_.stdout_read);
          last_written = std::chrono::steady_clock::now();
        }
        break;
      }
    }
    if (fds[2].revents & POLLIN) {
      while (line_ok && child_in_open && to_child_.size() < kChunk) {
        const ssize_t n = read(line_fd_, buffer, sizeof buffer);
        if (n > 0) {
          const std::string_view got(buffer, static_cast<std::size_t>(n));
          if (filter_) {
            filter_->Feed(got, to_child_);
          } else {
            to_child_.append(got);
          }
        } else {
          if (n == 0 || !WouldBlock()) lose_line();
          break;
        }
      }
    } else if (fds[2].revents & (POLLHUP | POLLERR)) {
      lose_line();
    }
    // Writes are tried whenever something waits, not only after poll says
    // there is room: what was just read usually fits at once, and a round of
    // poll per chunk is what costs most here.
    if (line_ok && !to_line.empty()) {
      const ssize_t n = write(line_fd_, to_line.data(), to_line.size());
      if (n > 0) {
        to_line.erase(0, static_cast<std::size_t>(n));
        last_written = std::chrono::steady_clock::now();
      } else if (n < 0 && !WouldBlock()) {
        lose_line();
      }
    }
    if (child_in_open && !to_child_.empty()) {
      const ssize_t n = write(child_.stdin_write, to_child_.data(), to_child_.size());
      if (n > 0) {
        in_pipe.append(to_child_, 0, static_cast<std::size_t>(n));
        if (in_pipe.size() > 2 * static_cast<std::size_t>(pipe_size)) {
          in_pipe.erase(0, in_pipe.size() - static_cast<std::size_t>(pipe_size));
        }
        to_child_.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && !WouldBlock()) {
        close_child_input();
      }
    }
  }

  if (child_in_open) close_child_input();
  if (child_out_open) close(child_.stdout_read);
  if (child_running) {
    int status = 0;
    while (waitpid(child_.pid, &status, 0) < 0 && errno == EINTR) {
    }
    wait_status_ = status;
  }
  if (ended_fd >= 0) close(ended_fd);
  unused_input_ = std::move(to_child_);
  if (filter_) unused_input_ += filter_->TakeHeld();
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
