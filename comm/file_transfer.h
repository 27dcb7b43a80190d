// File transfers over a serial line with Zmodem or Kermit.
//
// The protocols are spoken by Debian's programs: sz and rz (package lrzsz)
// and gkermit (package gkermit), started as child processes with an argument
// vector (never through a shell). On a line that is a terminal of its own (a
// serial port, the terminal end of a pseudo-terminal) a sender's output is
// the line itself, as a terminal program hands its port to sz, so the file's
// bytes cross no pipe. Everything else (the sender's input, a receiver both
// ways, every direction on other lines such as the controlling end of a
// pseudo-terminal) goes through pipes that a bridge thread joins to the line.
//
// Input stays a pipe for two reasons. A program whose input is a terminal
// sets it up as it likes and flushes it as it leaves, which on a
// pseudo-terminal throws away its own last bytes (Zmodem's closing "OO")
// before the other end has them, so that the board's peer waits half a
// minute for them, and on any line throws away what the board said at once
// after the transfer. Through the pipe the board's first words after the
// transfer stay with the line: what the program never read of the pipe is
// given back to it.
//
// Receiving happens into a private temporary folder inside the destination
// folder, and the receiving program never chooses a name: every file header
// reaches it with a name of this layer's (received_name_guard.h). When the
// program has ended well, each received file is offered to on_accept_file
// under the sender's name as a file name may carry it (ReducedReceivedName:
// no path, no character a file name cannot hold); the handler may change
// the name (a bare name lands in the destination folder, a path where it
// says) or refuse the file. A name with nothing left is offered as "": a
// file the handler leaves without a name is refused, as is a file the
// layer did not name. A transfer that fails or is cancelled leaves nothing
// under any final name.
//
// Events run on the event loop's thread. on_progress fires a few times a
// second, and once more when the program has moved every byte (a transfer
// that ends between two ticks still shows what it moved);
// on_error(code, message) fires for a failure, and on_finished(code)
// follows every transfer, 0 for success.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "comm/event_loop.h"
#include "comm/serial_line.h"

namespace emc::comm {

enum class Protocol { kZmodem, kKermit };

class ReceivedNameGuard;

// Finish codes of the layer itself; codes below 256 are the exit status of
// the protocol program, 256 + n its death by signal n.
inline constexpr int kTransferCancelled = 1001;
inline constexpr int kProgramMissing = 1002;
inline constexpr int kNoFilesToSend = 1003;
inline constexpr int kNameRefused = 1004;
inline constexpr int kFileError = 1005;
inline constexpr int kLineClosed = 1006;
inline constexpr int kCarrierLost = 1007;

// Where the protocol programs are found: bare names are looked up on PATH.
struct ProtocolPrograms {
  std::string sz = "sz";
  std::string rz = "rz";
  std::string gkermit = "gkermit";
};

struct TransferProgress {
  std::uint64_t bytes = 0;        // written by the sending program, stored by the receiving one
  std::string file;               // the file being moved, as its last component
  double bytes_per_second = 0;
};

class FileTransfer {
 public:
  FileTransfer(SerialLine& line, EventLoop& loop, ProtocolPrograms programs = {});
  ~FileTransfer();  // cancels a running transfer
  FileTransfer(const FileTransfer&) = delete;
  FileTransfer& operator=(const FileTransfer&) = delete;

  void set_protocol(Protocol protocol) { protocol_ = protocol; }
  Protocol protocol() const { return protocol_; }
  // What StartSending sends: a path, whose last component may hold the
  // wildcards "*" and "?" ("/emc/*.*", "/emc/RIR1.XMT").
  void set_file_mask(std::string mask) { file_mask_ = std::move(mask); }
  // Where received files land unless on_accept_file says otherwise.
  void set_destination_folder(std::string folder) { destination_folder_ = std::move(folder); }

  // How often on_progress fires, in real time (a quarter second unless set).
  void set_progress_interval(Duration real) { progress_interval_ = real; }
  // How many (real) seconds a Kermit program waits for an answer before it
  // sends its packet again; 0 leaves gkermit's own time-out.
  void set_kermit_packet_timeout(int seconds) { kermit_packet_timeout_ = seconds; }

  // Both return at once; the transfer runs until on_finished.
  void StartSending();
  void StartReceiving();
  bool in_progress() const { return running_ != nullptr; }
  // Stops the protocol program; the transfer finishes with `code`
  // (kCarrierLost when the owner saw the line drop).
  void Cancel(int code = kTransferCancelled);

  // `name` holds the proposed name and may be changed; clearing `accept`
  // refuses the file.
  std::function<void(std::string& name, bool& accept)> on_accept_file;
  std::function<void(const TransferProgress& progress)> on_progress;
  std::function<void(int code, const std::string& message)> on_error;
  std::function<void(int code)> on_finished;

 private:
  struct Running;
  void Start(bool sending);
  void Finish(int code, std::string message);
  void OnProgramEnded();
  void RestoreLine(const Running& running);
  // What the program has moved so far; `ended`: it ended well, so every byte
  // of the files sent is across.
  TransferProgress ProgressOf(const Running& running, bool ended) const;
  int DeliverReceivedFiles(const std::string& folder, const ReceivedNameGuard& names,
                           std::string* message);

  SerialLine& line_;
  EventLoop& loop_;
  ProtocolPrograms programs_;
  Protocol protocol_ = Protocol::kZmodem;
  std::string file_mask_ = "*.*";
  std::string destination_folder_ = ".";
  Duration progress_interval_ = std::chrono::milliseconds(250);
  int kermit_packet_timeout_ = 0;
  std::unique_ptr<Running> running_;
  // Posted events of a transfer object that is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace emc::comm
