// A serial line over termios: a modem port such as /dev/ttyS0 or
// /dev/ttyUSB0, or the terminal end of a pseudo-terminal (tests, the receiver
// simulator).
//
// Received characters are read as they come (through the event loop) into an
// input buffer, from which a text wait or the owner takes them one by one.
// Each read raises "data available" with the number of characters it added.
// A hang-up of the other end (or a read error) raises "line closed" once;
// the line then stops watching its descriptor.
//
// While a file transfer runs, the transfer owns the descriptor: it suspends
// the line, which hands over its unread input, and resumes it at the end with
// whatever input the transfer did not use.

#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "comm/event_loop.h"

namespace emc::comm {

enum class Parity { kNone, kOdd, kEven };

struct LineSettings {
  int baud = 9600;
  int data_bits = 8;
  Parity parity = Parity::kNone;
  int stop_bits = 1;
  bool software_flow_control = false;  // XON/XOFF both ways
};

// Whether a sent text may be recorded as it is. Secret texts (a password)
// reach every recorder as a mask, never in clear.
enum class Secrecy { kPlain, kSecret };

// What a recorder of the line's traffic sees: the session log, a trace, the
// terminal capture. Sent texts marked secret arrive as kSecretMask.
class LineRecorder {
 public:
  virtual ~LineRecorder() = default;
  virtual void Sent(std::string_view text) = 0;
  virtual void Received(std::string_view text) = 0;
};

// The mask that replaces a secret text; line ends after it are kept so that a
// recorded dialogue keeps its shape.
inline constexpr std::string_view kSecretMask = "********";
std::string MaskSecret(std::string_view text);

class SerialLine {
 public:
  // The size the output buffer is reckoned with (OutputFree).
  static constexpr std::size_t kOutputBufferSize = 4096;

  // Opens and configures the device. On failure returns null and sets
  // `error` to a message naming the device and the reason.
  static std::unique_ptr<SerialLine> Open(const std::string& device, const LineSettings& settings,
                                          EventLoop& loop, std::string* error);
  // Takes over an open descriptor (a pseudo-terminal's controlling end, say)
  // as it is configured; the line closes it.
  static std::unique_ptr<SerialLine> Adopt(int fd, EventLoop& loop);

  ~SerialLine();
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  // Applies new settings to the open line; false when the device refuses.
  bool Configure(const LineSettings& settings);
  const LineSettings& settings() const { return settings_; }

  bool SetDtr(bool on);
  // The carrier-detect signal; nullopt where the device has none (a pty).
  std::optional<bool> CarrierDetect() const;

  // Writes all of `text`, waiting for room when the device is slow. False
  // when the line is closed, the write fails or the line takes nothing for
  // ten seconds.
  bool Put(std::string_view text, Secrecy secrecy = Secrecy::kPlain);
  std::size_t OutputFree() const;
  void DiscardOutput();

  // One received character, or nullopt when none is waiting.
  std::optional<char> TakeChar();
  std::size_t InputCount() const { return input_.size(); }
  // The received characters nobody has taken yet, without taking them.
  std::string PendingInput() const { return std::string(input_.begin(), input_.end()); }
  // Drops the first `count` of them (all of them by default).
  void DiscardInput(std::size_t count = static_cast<std::size_t>(-1));
  // Number of characters added to the input since the line was opened; a
  // wait compares it to see whether anything new came.
  unsigned long long received_total() const { return received_total_; }
  bool closed() const { return closed_; }

  std::function<void(std::size_t count)> on_data_available;
  std::function<void()> on_line_closed;
  // Sees every chunk as it is read, before anyone takes it: the modem watches
  // its responses and the carrier through it without consuming the input.
  std::function<void(std::string_view chunk)> on_input_seen;

  void set_recorder(LineRecorder* recorder) { recorder_ = recorder; }

  // Reads what the device holds now into the input buffer and raises the
  // events. The event loop calls it; a host with its own notifier may too.
  void ReadAvailable();

  // For a file transfer: stop watching the descriptor and hand over the
  // unread input; Resume gives back the input the transfer did not use.
  int fd() const { return fd_; }
  std::string Suspend();
  void Resume(std::string_view unused_input);

  // For a protocol program that talks on the line itself: the line's
  // terminal opened once more, blocking (the program expects it so), for
  // the caller to close. -1 where the line is no terminal of its own, as the
  // controlling end of a pseudo-terminal, whose settings are those of the
  // terminal end.
  int OpenTerminalForProgram() const;

 private:
  SerialLine(int fd, EventLoop& loop);
  void MarkClosed();

  int fd_;
  EventLoop& loop_;
  LineSettings settings_;
  std::deque<char> input_;
  unsigned long long received_total_ = 0;
  bool closed_ = false;
  bool suspended_ = false;
  LineRecorder* recorder_ = nullptr;
};

}  // namespace emc::comm
