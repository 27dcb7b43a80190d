// A bulletin board that says exactly what its test's script says, so that
// a session can be tried against a board that frames the receiver's
// dialogue otherwise than the receiver simulator does: other letter case,
// other line ends or none, prompts cut into pieces, banners and menus
// around the prompts, every prompt shown once and at once.
//
// It plays the modem as well: "OK" to every command, "CONNECT 9600" to the
// dial; then the script; afterwards (or as soon as the session strays from
// the script) it waits in the modem's command mode for the hang-up. It runs
// on a thread of its own over a pseudo-terminal, with the real sz, rz and
// gkermit, in real time.

#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/file_transfer.h"
#include "comm/pseudo_terminal.h"

namespace emc::testing {

struct BoardStep {
  enum class Kind { kShow, kPause, kExpect, kReceiveFile, kSendFile };
  Kind kind;
  std::string text;  // kShow: the bytes; kExpect: the line; kSendFile: the file's path
  std::chrono::milliseconds pause{0};
};

// Shows `text` in one write.
BoardStep Show(std::string text);
// Lets time pass between two writes (real time), so that what follows
// comes in a read of its own.
BoardStep Pause(std::chrono::milliseconds pause);
// Reads the next line the session types (up to a carriage return or line
// feed; empty lines are skipped) and requires it to be `line`.
BoardStep Expect(std::string line);
// Receives the session's upload into the board's upload folder.
BoardStep ReceiveFile();
// Sends the file at `path` under its own name.
BoardStep SendFile(std::string path);

class ScriptedBoard {
 public:
  ScriptedBoard(std::vector<BoardStep> script, comm::Protocol protocol,
                std::string upload_folder);
  ~ScriptedBoard();
  ScriptedBoard(const ScriptedBoard&) = delete;
  ScriptedBoard& operator=(const ScriptedBoard&) = delete;

  const std::string& terminal_path() const { return pty_.terminal_path; }

  // Once the session is over: "" when every step ran as written, else the
  // first step that did not, and why.
  std::string Problem();
  // The lines the session typed, in order (after the dial).
  std::vector<std::string> Heard();

 private:
  void Run();

  std::vector<BoardStep> script_;
  comm::Protocol protocol_;
  std::string upload_folder_;
  comm::PseudoTerminal pty_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  bool script_done_ = false;
  std::string problem_;
  std::vector<std::string> heard_;
  std::thread thread_;
};

}  // namespace emc::testing
