// The set-up of a session's line, modem, dialler and protocol from the
// receiver record: what each field's text means.
//
// The record's texts are those a person typed in the receiver set-up, so
// each rule says what becomes of a text it does not know.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "comm/file_transfer.h"
#include "comm/serial_line.h"

namespace emc::comm {

// "COM2" -> 2, "COM12" -> 12: every digit after the first three characters.
// nullopt for a text shorter than four characters or without a digit there.
std::optional<int> PortNumberOf(std::string_view serial_port);

// "1200", "2400", "9600", "57.6k"; "14.4k" is run at 19200 and "28.8k" and
// "38.4k" at 38400. Any other text leaves `current` as it is.
int BaudRateOf(std::string_view baud_rate, int current);

// "NONE", "ODD", "EVEN" in any case; other texts leave `current`.
Parity ParityOf(std::string_view parity, Parity current);

// "KERMIT" is Kermit; every other text (the Xmodem and Ymodem variants
// included) is Zmodem, the only other protocol sessions run with.
Protocol ProtocolOf(std::string_view file_transmit_protocol);

// The number of dialling attempts: the field's integer value, 99 when it is
// empty. The text shown beside "Attempts Left:" is the field itself or "99".
int DialAttemptsOf(std::string_view repeated_dialing_attempts);
std::string AttemptsTextOf(std::string_view repeated_dialing_attempts);

// The modem's init command from "Modem Initialization": the text followed by
// "^M", at most 255 characters; nullopt keeps the default.
std::optional<std::string> InitCommandOf(std::string_view modem_initialization);

// The integer value of a text as the record keeps small numbers ("8", " 1");
// `fallback` when it holds none.
int IntegerOf(std::string_view text, int fallback);

}  // namespace emc::comm
