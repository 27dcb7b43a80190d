#include "comm/hayes_modem.h"

#include "base/ascii_text.h"

namespace emc::comm {

namespace {

constexpr Duration kHalfSecond = std::chrono::milliseconds(500);
constexpr Duration kCommandAnswerTime = std::chrono::seconds(5);
constexpr Duration kCarrierCheckInterval = std::chrono::seconds(1);

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<ModemResponse> ParseModemResponse(std::string_view line) {
  const std::string text = base::UpperCaseAscii(Trim(line));
  if (text == "OK") return ModemResponse::kOk;
  if (text.starts_with("CONNECT")) return ModemResponse::kConnect;
  if (text == "BUSY") return ModemResponse::kBusy;
  if (text == "VOICE") return ModemResponse::kVoice;
  if (text == "NO CARRIER") return ModemResponse::kNoCarrier;
  if (text == "NO DIALTONE" || text == "NO DIAL TONE") return ModemResponse::kNoDialTone;
  if (text == "ERROR") return ModemResponse::kError;
  if (text == "RING") return ModemResponse::kRing;
  return std::nullopt;
}

std::string ExpandControlCharacters(std::string_view command) {
  std::string out;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char next = i + 1 < command.size() ? base::UpperAscii(command[i + 1]) : '\0';
    if (command[i] == '^' && next >= '@' && next <= '_') {
      out.push_back(static_cast<char>(next - '@'));
      ++i;
    } else {
      out.push_back(command[i]);
    }
  }
  return out;
}

HayesModem::HayesModem(SerialLine& line, EventLoop& loop, ModemCommands commands)
    : line_(line), loop_(loop), commands_(std::move(commands)) {
  line_.on_input_seen = [this](std::string_view chunk) { SeeInput(chunk); };
}

HayesModem::~HayesModem() {
  line_.on_input_seen = nullptr;
  loop_.CancelTimer(carrier_timer_);
}

void HayesModem::SendCommand(std::string_view command) {
  const std::string expanded = ExpandControlCharacters(command);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= expanded.size(); ++i) {
    if (i < expanded.size() && expanded[i] != '~') continue;
    if (i > start) line_.Put(std::string_view(expanded).substr(start, i - start));
    if (i < expanded.size()) loop_.Pause(kHalfSecond);
    start = i + 1;
  }
}

void HayesModem::SeeInput(std::string_view chunk) {
  for (char c : chunk) {
    if (c == '\r' || c == '\n') {
      if (!partial_line_.empty()) SeeResponseLine(partial_line_);
      partial_line_.clear();
    } else if (partial_line_.size() < 256) {
      partial_line_.push_back(c);
    }
  }
}

void HayesModem::SeeResponseLine(std::string_view text) {
  const std::optional<ModemResponse> response = ParseModemResponse(text);
  if (!response) return;
  ++responses_seen_;
  last_response_ = *response;
  last_response_text_ = std::string(Trim(text));
  if (on_response) on_response(*response, last_response_text_);
  if (online_ && *response == ModemResponse::kNoCarrier) CarrierLost();
}

std::optional<ModemResponse> HayesModem::AwaitResponse(
    unsigned long long after, Duration time, const std::function<bool(ModemResponse)>& wanted) {
  const bool got = loop_.RunUntil(
      [&] {
        return cancel_requested_ || line_.closed() ||
               (responses_seen_ > after && wanted(last_response_));
      },
      time);
  if (!got || cancel_requested_ || responses_seen_ <= after) return std::nullopt;
  return last_response_;
}

DialOutcome HayesModem::Dial(std::string_view number, Duration answer_time) {
  busy_ = true;
  cancel_requested_ = false;
  const auto any = [](ModemResponse) { return true; };
  for (const std::string* command : {&commands_.init, &commands_.configuration}) {
    if (command->empty()) continue;
    const unsigned long long before = responses_seen_;
    SendCommand(*command);
    const std::optional<ModemResponse> reply = AwaitResponse(before, kCommandAnswerTime, any);
    if (cancel_requested_) {
      busy_ = false;
      return DialOutcome::kCancelled;
    }
    if (reply != ModemResponse::kOk) {
      busy_ = false;
      if (on_error) on_error(reply ? last_response_text_ : "no response from the modem");
      return DialOutcome::kError;
    }
  }
  const unsigned long long before = responses_seen_;
  SendCommand(commands_.dial_prefix + std::string(number) + commands_.dial_terminator);
  return AwaitCall(before, answer_time);
}

DialOutcome HayesModem::Answer(Duration answer_time) {
  busy_ = true;
  cancel_requested_ = false;
  const unsigned long long before = responses_seen_;
  SendCommand(commands_.answer);
  return AwaitCall(before, answer_time);
}

DialOutcome HayesModem::AwaitCall(unsigned long long before, Duration answer_time) {
  const std::optional<ModemResponse> reply =
      AwaitResponse(before, answer_time, [](ModemResponse response) {
        return response != ModemResponse::kOk && response != ModemResponse::kRing;
      });
  busy_ = false;
  if (cancel_requested_) {
    SendCommand(commands_.dial_cancel);
    return DialOutcome::kCancelled;
  }
  if (!reply) {
    // Nobody answered in time: stop the call as a cancel would.
    SendCommand(commands_.dial_cancel);
    return DialOutcome::kNoAnswer;
  }
  switch (*reply) {
    case ModemResponse::kConnect:
      online_ = true;
      WatchCarrier();
      if (on_connect) on_connect(last_response_text_);
      return DialOutcome::kConnected;
    case ModemResponse::kBusy: return DialOutcome::kBusy;
    case ModemResponse::kVoice: return DialOutcome::kVoice;
    case ModemResponse::kNoCarrier: return DialOutcome::kNoCarrier;
    case ModemResponse::kNoDialTone:
      if (on_no_dial_tone) on_no_dial_tone();
      return DialOutcome::kNoDialTone;
    default:
      if (on_error) on_error(last_response_text_);
      return DialOutcome::kError;
  }
}

void HayesModem::Cancel() {
  if (busy_) cancel_requested_ = true;
}

void HayesModem::WaitUntilIdle() {
  loop_.RunUntil([this] { return !busy_; });
}

bool HayesModem::HangUp() {
  cancel_requested_ = false;
  SendCommand(commands_.hang_up);
  const unsigned long long before = responses_seen_;
  const bool confirmed =
      AwaitResponse(before, kCommandAnswerTime, [](ModemResponse r) {
        return r == ModemResponse::kOk;
      }).has_value();
  if (confirmed) {
    online_ = false;
    loop_.CancelTimer(carrier_timer_);
  }
  return confirmed;
}

void HayesModem::WatchCarrier() {
  carrier_timer_ = loop_.StartTimer(kCarrierCheckInterval, [this] {
    if (!online_) return;
    if (line_.CarrierDetect() == false || line_.closed()) {
      CarrierLost();
      return;
    }
    WatchCarrier();
  });
}

void HayesModem::CarrierLost() {
  online_ = false;
  loop_.CancelTimer(carrier_timer_);
  if (on_carrier_lost) on_carrier_lost();
}

}  // namespace emc::comm
