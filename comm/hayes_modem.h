// A Hayes-command modem on a serial line.
//
// Command strings are written as the modem settings keep them: "^M" stands
// for a carriage return (any "^" + letter for that control character) and
// "~" for a pause of half a second, so "+++~~~ATH0^M" leaves the data mode
// with the guard time the modem needs before ATH0.
//
// The modem reads its responses from the line as they pass (without taking
// them, so a terminal still shows them) and turns them into events; it holds
// the line's on_input_seen for as long as it lives. The
// operations that wait for a response (Dial, Answer, HangUp) run the event
// loop meanwhile, so the owner's events go on; Cancel, called from one of
// those events (an abort button), ends a pending dial or answer.
//
// Once connected, the modem watches the carrier: a dropped carrier-detect
// signal, or the "NO CARRIER" response on a line without that signal (a
// pseudo-terminal), raises on_carrier_lost once.

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "comm/event_loop.h"
#include "comm/serial_line.h"

namespace emc::comm {

struct ModemCommands {
  std::string init = "ATZ^M";
  std::string configuration = "ATE1Q0X1V1^M";
  std::string dial_prefix = "ATDT";
  std::string dial_terminator = "^M";
  std::string dial_cancel = "^M";
  std::string hang_up = "+++~~~ATH0^M";
  std::string answer = "ATA^M";
};

enum class ModemResponse { kOk, kConnect, kBusy, kVoice, kNoCarrier, kNoDialTone, kError, kRing };

// The response a line from the modem carries ("CONNECT 9600" is kConnect),
// or nullopt for anything else (an echoed command, a banner).
std::optional<ModemResponse> ParseModemResponse(std::string_view line);

// "^M" -> "\r"; the "~" pauses are kept for SendCommand.
std::string ExpandControlCharacters(std::string_view command);

enum class DialOutcome {
  kConnected,
  kBusy,
  kNoDialTone,
  kNoCarrier,
  kNoAnswer,   // nothing came within the answer time
  kVoice,
  kError,      // "ERROR", or no answer to a command
  kCancelled,
};

class HayesModem {
 public:
  HayesModem(SerialLine& line, EventLoop& loop, ModemCommands commands = {});
  ~HayesModem();
  HayesModem(const HayesModem&) = delete;
  HayesModem& operator=(const HayesModem&) = delete;

  ModemCommands& commands() { return commands_; }

  // Sends a command string; "~" pauses half a second (nominal).
  void SendCommand(std::string_view command);

  // Init and configuration commands, then the dial command, then waits (up
  // to `answer_time`) for the outcome.
  DialOutcome Dial(std::string_view number, Duration answer_time = std::chrono::seconds(60));
  // Answers a ringing line.
  DialOutcome Answer(Duration answer_time = std::chrono::seconds(60));

  bool busy() const { return busy_; }  // dialling or answering
  bool online() const { return online_; }
  void Cancel();
  void WaitUntilIdle();

  // The hang-up command, then up to 5 seconds for "OK". False when the modem
  // did not confirm; callers retry.
  bool HangUp();

  std::function<void(std::string_view connect_text)> on_connect;
  std::function<void()> on_no_dial_tone;
  std::function<void(std::string_view response)> on_error;
  std::function<void()> on_carrier_lost;
  // Every response line, before the specific event.
  std::function<void(ModemResponse response, std::string_view text)> on_response;

 private:
  void SeeInput(std::string_view chunk);
  void SeeResponseLine(std::string_view text);
  // Waits for a response after `after` (a response count) that `wanted`
  // accepts; nullopt on time-out or cancel.
  std::optional<ModemResponse> AwaitResponse(unsigned long long after, Duration time,
                                             const std::function<bool(ModemResponse)>& wanted);
  DialOutcome AwaitCall(unsigned long long before, Duration answer_time);
  void WatchCarrier();
  void CarrierLost();

  SerialLine& line_;
  EventLoop& loop_;
  ModemCommands commands_;
  std::string partial_line_;
  unsigned long long responses_seen_ = 0;
  ModemResponse last_response_ = ModemResponse::kOk;
  std::string last_response_text_;
  bool busy_ = false;
  bool cancel_requested_ = false;
  bool online_ = false;
  EventLoop::TimerId carrier_timer_ = 0;
};

}  // namespace emc::comm
