#include "comm/session_settings.h"

#include <cctype>

#include "base/ascii_text.h"

namespace emc::comm {

std::optional<int> PortNumberOf(std::string_view serial_port) {
  if (serial_port.size() < 4) return std::nullopt;
  int number = 0;
  std::size_t i = 3;
  for (; i < serial_port.size() && std::isdigit(static_cast<unsigned char>(serial_port[i])); ++i) {
    if (number > 999) return std::nullopt;
    number = number * 10 + (serial_port[i] - '0');
  }
  if (i == 3) return std::nullopt;
  return number;
}

int BaudRateOf(std::string_view baud_rate, int current) {
  struct Rate {
    std::string_view text;
    int baud;
  };
  static constexpr Rate kRates[] = {{"1200", 1200},   {"2400", 2400},   {"57.6k", 57600},
                                    {"9600", 9600},   {"14.4k", 19200}, {"28.8k", 38400},
                                    {"38.4k", 38400}};
  for (const Rate& rate : kRates) {
    if (baud_rate == rate.text) return rate.baud;
  }
  return current;
}

Parity ParityOf(std::string_view parity, Parity current) {
  const std::string upper = base::UpperCaseAscii(parity);
  if (upper == "NONE") return Parity::kNone;
  if (upper == "ODD") return Parity::kOdd;
  if (upper == "EVEN") return Parity::kEven;
  return current;
}

Protocol ProtocolOf(std::string_view file_transmit_protocol) {
  return file_transmit_protocol == "KERMIT" ? Protocol::kKermit : Protocol::kZmodem;
}

int IntegerOf(std::string_view text, int fallback) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return fallback;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1'000'000) return fallback;
  }
  return static_cast<int>(negative ? -value : value);
}

int DialAttemptsOf(std::string_view repeated_dialing_attempts) {
  if (repeated_dialing_attempts.empty()) return 99;
  return IntegerOf(repeated_dialing_attempts, 99);
}

std::string AttemptsTextOf(std::string_view repeated_dialing_attempts) {
  return repeated_dialing_attempts.empty() ? "99" : std::string(repeated_dialing_attempts);
}

std::optional<std::string> InitCommandOf(std::string_view modem_initialization) {
  if (modem_initialization.empty()) return std::nullopt;
  std::string command = std::string(modem_initialization) + "^M";
  if (command.size() > 255) command.resize(255);
  return command;
}

}  // namespace emc::comm
