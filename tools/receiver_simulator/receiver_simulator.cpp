#include "tools/receiver_simulator/receiver_simulator.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/ascii_text.h"
#include "comm/file_transfer.h"
#include "comm/received_name.h"
#include "tools/x12_returns/return_files.h"

namespace emc::tools {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Unwinds the dialogue when the simulator is told to stop.
struct Stopped {};
// Unwinds the board's dialogue back to the modem's command mode.
struct HungUp {};

// How long the board waits before it shows a prompt that expects an answer
// again: the client may have been busy ending a transfer when it first came.
constexpr comm::Duration kPromptRepeat = 5s;
// Kermit gets no acknowledgement between files; the board shows "SENT" this
// often, this many times, before it goes on.
constexpr comm::Duration kKermitSentRepeat = 4s;
constexpr int kKermitSentShows = 4;
// Below this size a download cannot break off half-way; the board then
// breaks off the next one.
constexpr std::uintmax_t kSmallestBreakable = 64 * 1024;

const std::pair<std::string_view, SimScenario> kScenarioNames[] = {
    {"normal", SimScenario::kNormal},
    {"expired-password", SimScenario::kExpiredPassword},
    {"bad-login", SimScenario::kBadLogin},
    {"busy", SimScenario::kBusy},
    {"no-dialtone", SimScenario::kNoDialTone},
    {"no-carrier", SimScenario::kNoCarrier},
    {"silent", SimScenario::kSilent},
    {"no-reports", SimScenario::kNoReports},
    {"activity-only", SimScenario::kActivityOnly},
    {"kermit", SimScenario::kKermit},
    {"broken-transfer", SimScenario::kBrokenTransfer},
    {"hang-up", SimScenario::kHangUp},
};

std::string Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Mailbox files waiting for delivery, oldest first.
std::vector<fs::path> WaitingFiles(const fs::path& mailbox, bool payments_only) {
  struct Entry {
    fs::file_time_type written;
    fs::path path;
  };
  std::vector<Entry> entries;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(mailbox, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(error) || name.starts_with(".")) continue;
    if (payments_only && ReadFile(entry.path()).find("ST*835*") == std::string::npos) continue;
    entries.push_back({entry.last_write_time(error), entry.path()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.written != b.written ? a.written < b.written : a.path < b.path;
  });
  std::vector<fs::path> files;
  for (const Entry& entry : entries) files.push_back(entry.path);
  return files;
}

}  // namespace

std::optional<SimScenario> ScenarioNamed(std::string_view name) {
  for (const auto& [text, scenario] : kScenarioNames) {
    if (text == name) return scenario;
  }
  return std::nullopt;
}

ReceiverSimulator::ReceiverSimulator(ReceiverSimOptions options, comm::SerialLine& line,
                                     comm::EventLoop& loop, comm::JsonLinesRecorder* transcript)
    : options_(std::move(options)), line_(line), loop_(loop), transcript_(transcript),
      password_(options_.password) {}

void ReceiverSimulator::Run(const std::function<bool()>& stop) {
  stop_ = stop;
  std::error_code error;
  for (const char* sub : {"uploads", "sent", ".activity"}) {
    fs::create_directories(fs::path(options_.mailbox) / sub, error);
  }
  try {
    CommandMode();
  } catch (const Stopped&) {
  }
}

void ReceiverSimulator::Put(std::string_view text) {
  line_.Put(text);
  if (transcript_) transcript_->Note("out", text);
}

std::optional<std::string> ReceiverSimulator::ReadLine(bool secret, bool online,
                                                       comm::Duration timeout) {
  std::string text;
  bool expired = false;
  const comm::EventLoop::TimerId timer = loop_.StartTimer(timeout, [&expired] { expired = true; });
  for (;;) {
    std::optional<char> c = line_.TakeChar();
    if (!c) {
      loop_.RunUntil([&] { return line_.InputCount() > 0 || expired || stop_(); }, timeout + 1s);
      if (stop_()) {
        loop_.CancelTimer(timer);
        throw Stopped{};
      }
      if (expired && line_.InputCount() == 0) return std::nullopt;
      continue;
    }
    if (*c == '\r' || *c == '\n') {
      if (text.empty()) continue;
      break;
    }
    text.push_back(*c);
    if (online && text.find("+++") != std::string::npos) {
      loop_.CancelTimer(timer);
      if (transcript_) transcript_->Note("in", text);
      throw HungUp{};
    }
  }
  loop_.CancelTimer(timer);
  if (transcript_) transcript_->Note("in", secret ? comm::MaskSecret(text) : text);
  return Trim(text);
}

std::string ReceiverSimulator::ReadLine(bool secret) {
  for (;;) {
    if (std::optional<std::string> text = ReadLine(secret, true, 24h)) return *text;
  }
}

void ReceiverSimulator::PromptUntil(std::string_view prompt,
                                    const std::function<bool(const std::string&)>& answer) {
  Put(prompt);
  for (;;) {
    const std::optional<std::string> text = ReadLine(false, true, kPromptRepeat);
    if (!text) {
      Put(prompt);
    } else if (answer(*text)) {
      return;
    }
  }
}

void ReceiverSimulator::CommandMode() {
  for (;;) {
    const std::optional<std::string> text = ReadLine(false, false, 24h);
    if (!text) continue;
    const std::string command = base::UpperCaseAscii(*text);
    const std::size_t at = command.find("AT");
    if (at == std::string::npos) continue;
    const std::string_view body = std::string_view(command).substr(at + 2);
    if (!body.starts_with("D")) {
      Put("\r\nOK\r\n");
      continue;
    }
    ++dials_;
    loop_.Pause(1s);  // the ringing
    if (options_.scenario == SimScenario::kBusy && dials_ <= options_.busy_count) {
      Put("\r\nBUSY\r\n");
    } else if (options_.scenario == SimScenario::kNoDialTone) {
      Put("\r\nNO DIALTONE\r\n");
    } else if (options_.scenario == SimScenario::kNoCarrier) {
      Put("\r\nNO CARRIER\r\n");
    } else {
      Put("\r\nCONNECT 9600\r\n");
      try {
        Online();
      } catch (const HungUp&) {
        Put("\r\nOK\r\n");
      }
    }
  }
}

void ReceiverSimulator::Online() {
  if (options_.scenario == SimScenario::kSilent) {
    for (;;) ReadLine();
  }
  loop_.Pause(500ms);
  Put("\r\nEMC RECEIVER BULLETIN BOARD\r\n");
  if (!LogOn()) {
    Put("\r\nNO CARRIER\r\n");
    return;
  }
  Menu();
}

bool ReceiverSimulator::LogOn() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    Put("\r\nlogin: ");
    const std::string id = ReadLine();
    Put("\r\nPassword: ");
    const std::string password = ReadLine(/*secret=*/true);
    if (options_.scenario == SimScenario::kBadLogin || id != options_.submitter_id ||
        password != password_) {
      Put("\r\nLogin incorrect\r\n");
      continue;
    }
    if (options_.scenario == SimScenario::kHangUp) return false;  // the line drops mid-session
    if (options_.scenario == SimScenario::kExpiredPassword && !password_changed_) ChangePassword();
    Put("\r\nAECN: START\r\nCommand: ");
    return true;
  }
  return false;
}

void ReceiverSimulator::ChangePassword() {
  Put("\r\nYour password has EXPIRED; you are required to change it.\r\nNew password: ");
  const std::string first = ReadLine(/*secret=*/true);
  Put("\r\nRetype new password: ");
  const std::string second = ReadLine(/*secret=*/true);
  if (!first.empty() && first == second) {
    password_ = first;
    password_changed_ = true;
    Put("\r\nPassword changed.\r\n");
  } else {
    Put("\r\nThe passwords differ; the old password stays.\r\n");
  }
}

void ReceiverSimulator::Menu() {
  for (;;) {
    const std::string command = base::UpperCaseAscii(ReadLine());
    const bool kermit = command.ends_with("KERMIT");
    const bool zmodem = command.ends_with("ZMODEM");
    if (!(kermit || (zmodem && options_.scenario != SimScenario::kKermit))) {
      Put("\r\nUnknown command\r\nCommand: ");
      continue;
    }
    if (command.starts_with("@SND")) {
      Upload(kermit);
    } else if (command.starts_with("@RCV")) {
      OfferSeries(Series::kReports, kermit, /*after_upload=*/false);
    } else if (command.starts_with("@PAY")) {
      OfferSeries(Series::kPayments, kermit, /*after_upload=*/false);
    } else {
      Put("\r\nUnknown command\r\nCommand: ");
    }
  }
}

void ReceiverSimulator::Upload(bool kermit) {
  Put("\r\nready to RECEIVE\r\n");
  const fs::path uploads = fs::path(options_.mailbox) / "uploads";
  if (Transfer(/*sending=*/false, kermit, uploads.string(), false) != 0) {
    Put("\r\nUPLOAD FAILED\r\nCommand: ");
    return;
  }
  // The newest upload is the one just received.
  fs::path newest;
  std::error_code error;
  fs::file_time_type newest_time{};
  for (const fs::directory_entry& entry : fs::directory_iterator(uploads, error)) {
    if (newest.empty() || entry.last_write_time(error) >= newest_time) {
      newest = entry.path();
      newest_time = entry.last_write_time(error);
    }
  }
  if (!newest.empty() && options_.scenario != SimScenario::kNoReports) {
    ReturnFileOptions return_options;
    return_options.interchange_ack_only = options_.interchange_ack_only;
    // Offered in the order they are made (acknowledgement first): their
    // times are set a moment apart.
    const auto made = fs::file_time_type::clock::now();
    int order = 0;
    for (const ReturnFile& file : MakeReturnFiles(ReadFile(newest), return_options)) {
      const fs::path path = fs::path(options_.mailbox) / comm::LastNameComponent(file.name);
      std::ofstream(path, std::ios::binary) << file.text;
      fs::last_write_time(path, made + std::chrono::milliseconds(++order), error);
    }
  }
  PromptUntil("\r\nFILE RECEIVED\r\n",
              [](const std::string& text) { return base::EqualsIgnoringCase(text, "MAILIT"); });
  OfferSeries(Series::kReports, kermit, /*after_upload=*/true);
}

void ReceiverSimulator::OfferSeries(Series series, bool kermit, bool after_upload) {
  const fs::path mailbox(options_.mailbox);
  activity_.clear();
  for (bool first = true;; first = false) {
    std::vector<fs::path> waiting;
    if (options_.scenario != SimScenario::kActivityOnly &&
        options_.scenario != SimScenario::kNoReports) {
      waiting = WaitingFiles(mailbox, series == Series::kPayments);
    }
    if (waiting.empty()) {
      if (first && !after_upload) {
        Put("\r\nNO REPORTS WAITING - ACTIVITY\r\nCommand: ");
        return;
      }
      const fs::path activity = mailbox / ".activity" / "ACTIVITY.TXT";
      std::ofstream(activity, std::ios::binary)
          << "MAILBOX ACTIVITY FOR " << options_.submitter_id << "\r\n"
          << (activity_.empty() ? std::string("NO FILES SENT\r\n") : activity_);
      Put("\r\nSENDING ACTIVITY\r\n");
      Transfer(/*sending=*/true, kermit, activity.string(), false);
      return;  // the client hangs up after the activity file
    }
    const fs::path file = waiting.front();
    std::error_code error;
    const bool break_off = options_.scenario == SimScenario::kBrokenTransfer &&
                           !transfer_broken_ && fs::file_size(file, error) >= kSmallestBreakable;
    Put(series == Series::kPayments ? "\r\nSENDING PAYMENT\r\n" : "\r\nSENDING REPORT/MAIL\r\n");
    if (Transfer(/*sending=*/true, kermit, file.string(), break_off) != 0) {
      transfer_broken_ = transfer_broken_ || break_off;
      Put("\r\nTRANSFER FAILED\r\nCommand: ");
      return;
    }
    activity_ += "SENT " + file.filename().string() + "\r\n";
    fs::rename(file, mailbox / "sent" / file.filename(), error);
    if (kermit) {
      for (int shown = 0; shown < kKermitSentShows; ++shown) {
        Put("\r\nSENT\r\n");
        ReadLine(false, true, kKermitSentRepeat);
      }
    } else {
      PromptUntil("\r\nSENT\r\n", [](const std::string& text) {
        return base::EqualsIgnoringCase(text, "GOTREPORT") ||
               base::EqualsIgnoringCase(text, "GOTPAYMENT");
      });
    }
  }
}

int ReceiverSimulator::Transfer(bool sending, bool kermit, const std::string& path,
                                bool break_off) {
  comm::FileTransfer transfer(line_, loop_);
  transfer.set_protocol(kermit ? comm::Protocol::kKermit : comm::Protocol::kZmodem);
  if (sending && options_.repeat_first_packet) transfer.set_kermit_packet_timeout(1);
  std::uintmax_t size = 0;
  if (sending) {
    transfer.set_file_mask(path);
    std::error_code error;
    size = fs::file_size(path, error);
  } else {
    transfer.set_destination_folder(path);
  }
  std::string received_name;
  transfer.on_accept_file = [&](std::string& name, bool&) { received_name = name; };
  if (break_off) {
    transfer.set_progress_interval(5ms);
    transfer.on_progress = [&](const comm::TransferProgress& progress) {
      if (progress.bytes >= size / 2) transfer.Cancel();
    };
  }
  std::optional<int> finished;
  transfer.on_finished = [&finished](int code) { finished = code; };
  if (sending) {
    transfer.StartSending();
  } else {
    transfer.StartReceiving();
  }
  loop_.RunUntil([&] { return finished.has_value() || stop_(); });
  if (!finished) {
    transfer.Cancel();
    loop_.RunUntil([&] { return finished.has_value(); }, 10s);
    throw Stopped{};
  }
  if (transcript_) {
    const std::string what = sending ? "sent " + fs::path(path).filename().string()
                                     : "received " + received_name;
    transcript_->Note("transfer", (kermit ? "Kermit " : "Zmodem ") + what + ", finish code " +
                                      std::to_string(*finished));
  }
  // The client's protocol program ends a moment after ours; the next prompt
  // must not reach it.
  loop_.Pause(1s);
  return *finished;
}

}  // namespace emc::tools
