#include "tests/support/scripted_board.h"

#include <memory>
#include <optional>
#include <stdexcept>

#include "comm/poll_event_loop.h"
#include "comm/serial_line.h"

namespace emc::testing {

namespace {

using namespace std::chrono_literals;

// Unwinds the board when the test is over.
struct Stopped {};

constexpr auto kLineWait = 20s;
constexpr auto kTransferWait = 60s;
constexpr auto kStopCheck = 50ms;

class Board {
 public:
  Board(comm::SerialLine& line, comm::EventLoop& loop, const std::atomic<bool>& stop)
      : line_(line), loop_(loop), stop_(stop) {}

  // Runs `loop_` until `done` holds or `limit` has passed; throws Stopped
  // when the test ends meanwhile.
  bool RunUntil(const std::function<bool()>& done, comm::Duration limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (stop_) throw Stopped{};
      if (std::chrono::steady_clock::now() >= until) return false;
      loop_.RunUntil(done, kStopCheck);
    }
    return true;
  }

  // The next non-empty line, or nullopt when none came in time.
  std::optional<std::string> ReadLine(comm::Duration limit) {
    std::string text;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      while (std::optional<char> c = line_.TakeChar()) {
        if (*c != '\r' && *c != '\n') {
          text.push_back(*c);
        } else if (!text.empty()) {
          return text;
        }
      }
      const auto left = until - std::chrono::steady_clock::now();
      if (left <= comm::Duration::zero() ||
          !RunUntil([this] { return line_.InputCount() > 0; },
                    std::chrono::duration_cast<comm::Duration>(left))) {
        return std::nullopt;
      }
    }
  }

  int Transfer(comm::Protocol protocol, bool sending, const std::string& path) {
    comm::FileTransfer transfer(line_, loop_);
    transfer.set_protocol(protocol);
    if (sending) {
      transfer.set_file_mask(path);
    } else {
      transfer.set_destination_folder(path);
    }
    std::optional<int> finished;
    transfer.on_finished = [&finished](int code) { finished = code; };
    if (sending) {
      transfer.StartSending();
    } else {
      transfer.StartReceiving();
    }
    try {
      if (!RunUntil([&] { return finished.has_value(); }, kTransferWait)) return -1;
    } catch (const Stopped&) {
      transfer.Cancel();
      loop_.RunUntil([&] { return finished.has_value(); }, 5s);
      throw;
    }
    return *finished;
  }

 private:
  comm::SerialLine& line_;
  comm::EventLoop& loop_;
  const std::atomic<bool>& stop_;
};

}  // namespace

BoardStep Show(std::string text) { return {BoardStep::Kind::kShow, std::move(text)}; }
BoardStep Pause(std::chrono::milliseconds pause) { return {BoardStep::Kind::kPause, "", pause}; }
BoardStep Expect(std::string line) { return {BoardStep::Kind::kExpect, std::move(line)}; }
BoardStep ReceiveFile() { return {BoardStep::Kind::kReceiveFile, ""}; }
BoardStep SendFile(std::string path) { return {BoardStep::Kind::kSendFile, std::move(path)}; }

ScriptedBoard::ScriptedBoard(std::vector<BoardStep> script, comm::Protocol protocol,
                             std::string upload_folder)
    : script_(std::move(script)), protocol_(protocol), upload_folder_(std::move(upload_folder)) {
  std::string error;
  pty_ = comm::OpenPseudoTerminal(&error);
  if (pty_.controller_fd < 0) throw std::runtime_error(error);
  thread_ = std::thread([this] { Run(); });
}

ScriptedBoard::~ScriptedBoard() {
  stop_ = true;
  thread_.join();
  comm::ClosePseudoTerminal(pty_);
}

std::string ScriptedBoard::Problem() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!problem_.empty()) return problem_;
  return script_done_ ? "" : "the script was not played to its end";
}

std::vector<std::string> ScriptedBoard::Heard() {
  std::lock_guard<std::mutex> lock(mutex_);
  return heard_;
}

void ScriptedBoard::Run() {
  comm::PollEventLoop loop;
  std::unique_ptr<comm::SerialLine> line = comm::SerialLine::Adopt(pty_.controller_fd, loop);
  pty_.controller_fd = -1;  // the line closes it
  Board board(*line, loop, stop_);
  const auto fail = [this](std::size_t step, const std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (problem_.empty()) problem_ = "step " + std::to_string(step + 1) + ": " + why;
  };
  bool played = false;
  try {
    for (;;) {
      // The modem's command mode: every command is answered, the dial
      // (once) with the connect and the script.
      const std::optional<std::string> command = board.ReadLine(24h);
      if (!command || command->find("AT") == std::string::npos) continue;
      if (command->find("ATD") == std::string::npos || played) {
        line->Put("\r\nOK\r\n");
        continue;
      }
      played = true;
      line->Put("\r\nCONNECT 9600\r\n");
      for (std::size_t i = 0; i < script_.size(); ++i) {
        const BoardStep& step = script_[i];
        if (step.kind == BoardStep::Kind::kShow) {
          line->Put(step.text);
        } else if (step.kind == BoardStep::Kind::kPause) {
          board.RunUntil([] { return false; }, step.pause);
        } else if (step.kind == BoardStep::Kind::kExpect) {
          const std::optional<std::string> typed = board.ReadLine(kLineWait);
          if (typed) {
            std::lock_guard<std::mutex> lock(mutex_);
            heard_.push_back(*typed);
          }
          if (typed != step.text) {
            fail(i, "expected \"" + step.text + "\", got " + (typed ? "\"" + *typed + "\"" : "nothing"));
            if (typed && typed->find("AT") != std::string::npos) line->Put("\r\nOK\r\n");
            break;
          }
        } else {
          const bool sending = step.kind == BoardStep::Kind::kSendFile;
          const int code =
              board.Transfer(protocol_, sending, sending ? step.text : upload_folder_);
          if (code != 0) {
            fail(i, "the transfer ended with code " + std::to_string(code));
            break;
          }
        }
        if (i + 1 == script_.size()) {
          std::lock_guard<std::mutex> lock(mutex_);
          script_done_ = true;
        }
      }
    }
  } catch (const Stopped&) {
  }
}

}  // namespace emc::testing
