// Joins a protocol program to a line. Each of the program's standard input
// and output is either the line itself (a descriptor of its own on the
// line's terminal) or a pipe; a thread of the bridge's own moves the pipes'
// bytes, so the program runs as fast as the line lets it whatever the
// owner's event loop is doing.
//
// The bridge ends when the program has ended and its last output has left on
// the line. A hang-up of the line (the other end gone) stops the program.

#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "comm/child_process.h"

namespace emc::comm {

// Changes the line's input on its way to a program that reads a pipe (the
// file headers a receiving program gets). Runs on the bridge's thread.
class InputFilter {
 public:
  virtual ~InputFilter() = default;
  // Appends to `out` what the program is to get of `in`; may hold bytes
  // back until it has seen what follows them.
  virtual void Feed(std::string_view in, std::string& out) = 0;
  // The bytes held back; what the program never got goes back to the line.
  virtual std::string TakeHeld() = 0;
};

class LineBridge {
 public:
  // `first_input` is line input that arrived before the bridge started; a
  // program reading a pipe gets it first. `on_ended` runs on the bridge's
  // thread once all is over; the results below are then final. `filter`,
  // when given, must outlive the bridge.
  LineBridge(int line_fd, ChildProcess child, std::string first_input,
             std::function<void()> on_ended, InputFilter* filter = nullptr);
  ~LineBridge();  // stops the program if it still runs, and joins
  LineBridge(const LineBridge&) = delete;
  LineBridge& operator=(const LineBridge&) = delete;

  // Stops the program (SIGTERM, then SIGKILL if it lingers); `cancel_text`
  // goes out on the line afterwards so that the other end stops too.
  void Cancel(std::string cancel_text);

  // Final once on_ended has run.
  int wait_status() const { return wait_status_; }
  bool line_closed() const { return line_closed_; }
  bool cancelled() const { return cancelled_; }
  // Line input read for the program that it never took.
  const std::string& unused_input() const { return unused_input_; }

 private:
  void Run();

  int line_fd_;
  ChildProcess child_;
  std::string to_child_;
  std::function<void()> on_ended_;
  InputFilter* filter_;
  int stop_read_ = -1;
  int stop_write_ = -1;
  std::atomic<bool> cancelled_{false};
  std::string cancel_text_;
  int wait_status_ = 0;
  bool line_closed_ = false;
  std::string unused_input_;
  std::thread thread_;
};

}  // namespace emc::comm
