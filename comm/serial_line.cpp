#include "comm/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace emc::comm {

namespace {

// Received characters that nobody takes (no terminal shown, no wait
// running) must not grow without bound; the oldest go first.
constexpr std::size_t kInputLimit = 64 * 1024;

speed_t BaudConstant(int baud) {
  switch (baud) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

bool ApplySettings(int fd, const LineSettings& settings) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  // CLOCAL: opening and reading do not depend on the carrier; the modem
  // watches the carrier itself.
  tio.c_cflag |= CREAD | CLOCAL;
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
  switch (settings.data_bits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
  }
  if (settings.parity != Parity::kNone) tio.c_cflag |= PARENB;
  if (settings.parity == Parity::kOdd) tio.c_cflag |= PARODD;
  if (settings.stop_bits == 2) tio.c_cflag |= CSTOPB;
  if (settings.software_flow_control) {
    tio.c_iflag |= IXON | IXOFF;
  } else {
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  }
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  const speed_t speed = BaudConstant(settings.baud);
  if (speed != B0) {
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
  }
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

std::string MaskSecret(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  return std::string(kSecretMask) + std::string(text.substr(end));
}

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& device,
                                             const LineSettings& settings, EventLoop& loop,
                                             std::string* error) {
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "Cannot open " + device + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!isatty(fd) || !ApplySettings(fd, settings)) {
    if (error) *error = "Cannot configure " + device + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  std::unique_ptr<SerialLine> line(new SerialLine(fd, loop));
  line->settings_ = settings;
  return line;
}

std::unique_ptr<SerialLine> SerialLine::Adopt(int fd, EventLoop& loop) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return std::unique_ptr<SerialLine>(new SerialLine(fd, loop));
}

SerialLine::SerialLine(int fd, EventLoop& loop) : fd_(fd), loop_(loop) {
  loop_.WatchReadable(fd_, [this] { ReadAvailable(); });
}

SerialLine::~SerialLine() {
  if (!closed_ && !suspended_) loop_.Unwatch(fd_);
  close(fd_);
}

bool SerialLine::Configure(const LineSettings& settings) {
  if (!ApplySettings(fd_, settings)) return false;
  settings_ = settings;
  return true;
}

bool SerialLine::SetDtr(bool on) {
  int bits = TIOCM_DTR;
  return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

std::optional<bool> SerialLine::CarrierDetect() const {
  int bits = 0;
  if (ioctl(fd_, TIOCMGET, &bits) != 0) return std::nullopt;
  return (bits & TIOCM_CD) != 0;
}

bool SerialLine::Put(std::string_view text, Secrecy secrecy) {
  if (closed_) return false;
  if (recorder_) recorder_->Sent(secrecy == Secrecy::kSecret ? MaskSecret(text) : std::string(text));
  // A line that takes nothing for this long (flow control held, nobody at
  // the other end of a pty) fails the write instead of hanging the caller.
  constexpr int kStalledWriteMs = 10000;
  while (!text.empty()) {
    const ssize_t written = write(fd_, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd pfd{fd_, POLLOUT, 0};
      if (poll(&pfd, 1, kStalledWriteMs) > 0) continue;
    }
    return false;
  }
  return true;
}

std::size_t SerialLine::OutputFree() const {
  int pending = 0;
  if (ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending < 0) pending = 0;
  const auto used = static_cast<std::size_t>(pending);
  return used >= kOutputBufferSize ? 0 : kOutputBufferSize - used;
}

void SerialLine::DiscardOutput() { tcflush(fd_, TCOFLUSH); }

std::optional<char> SerialLine::TakeChar() {
  if (input_.empty()) return std::nullopt;
  const char c = input_.front();
  input_.pop_front();
  return c;
}

void SerialLine::DiscardInput(std::size_t count) {
  input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(count, input_.size())));
}

void SerialLine::ReadAvailable() {
  if (closed_ || suspended_) return;
  char buffer[4096];
  std::size_t added = 0;
  bool hung_up = false;
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got > 0) {
      const std::string_view chunk(buffer, static_cast<std::size_t>(got));
      input_.insert(input_.end(), chunk.begin(), chunk.end());
      added += chunk.size();
      received_total_ += chunk.size();
      if (recorder_) recorder_->Received(chunk);
      if (on_input_seen) on_input_seen(chunk);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;
    hung_up = true;  // end of file, or EIO once the other end of a pty is gone
    break;
  }
  while (input_.size() > kInputLimit) input_.pop_front();
  if (added > 0 && on_data_available) on_data_available(added);
  if (hung_up) MarkClosed();
}

void SerialLine::MarkClosed() {
  if (closed_) return;
  closed_ = true;
  loop_.Unwatch(fd_);
  if (on_line_closed) on_line_closed();
}

std::string SerialLine::Suspend() {
  if (!suspended_ && !closed_) loop_.Unwatch(fd_);
  suspended_ = true;
  std::string unread(input_.begin(), input_.end());
  input_.clear();
  return unread;
}

void SerialLine::Resume(std::string_view unused_input) {
  suspended_ = false;
  input_.insert(input_.begin(), unused_input.begin(), unused_input.end());
  received_total_ += unused_input.size();
  if (!closed_) loop_.WatchReadable(fd_, [this] { ReadAvailable(); });
}

int SerialLine::OpenTerminalForProgram() const {
  int pty_number = 0;
  if (!isatty(fd_) || ioctl(fd_, TIOCGPTN, &pty_number) == 0) return -1;
  // Through /proc the open makes a new open file description of the same
  // device, so the line's own descriptor keeps O_NONBLOCK.
  const std::string path = "/proc/self/fd/" + std::to_string(fd_);
  return open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

}  // namespace emc::comm
