// The receiver record's texts as the session's line, modem and dialler
// settings.

#include "comm/session_settings.h"

#include <gtest/gtest.h>

namespace emc::comm {
namespace {

TEST(SessionSettings, PortNumberTakesEveryDigitAfterCom) {
  struct Case {
    const char* text;
    std::optional<int> port;
  } cases[] = {{"COM1", 1}, {"COM2", 2}, {"COM12", 12}, {"COM", std::nullopt},
               {"CO", std::nullopt}, {"COMX", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(PortNumberOf(c.text), c.port) << c.text;
}

TEST(SessionSettings, BaudRates) {
  struct Case {
    const char* text;
    int baud;
  } cases[] = {{"1200", 1200},   {"2400", 2400},   {"9600", 9600},   {"14.4k", 19200},
               {"28.8k", 38400}, {"38.4k", 38400}, {"57.6k", 57600}, {"57600", 9600},
               {"fast", 9600}};
  for (const Case& c : cases) EXPECT_EQ(BaudRateOf(c.text, 9600), c.baud) << c.text;
}

TEST(SessionSettings, ParityInAnyCaseElseUnchanged) {
  EXPECT_EQ(ParityOf("even", Parity::kNone), Parity::kEven);
  EXPECT_EQ(ParityOf("Odd", Parity::kNone), Parity::kOdd);
  EXPECT_EQ(ParityOf("NONE", Parity::kOdd), Parity::kNone);
  EXPECT_EQ(ParityOf("Mark", Parity::kOdd), Parity::kOdd);
}

TEST(SessionSettings, OnlyKermitAndZmodemAreRun) {
  EXPECT_EQ(ProtocolOf("KERMIT"), Protocol::kKermit);
  for (const char* other : {"Z-Modem", "X-Modem 1k", "Y-Modem G", "ASCII", "CHECKSUM", "kermit"}) {
    EXPECT_EQ(ProtocolOf(other), Protocol::kZmodem) << other;
  }
}

TEST(SessionSettings, DialAttempts) {
  EXPECT_EQ(DialAttemptsOf(""), 99);
  EXPECT_EQ(AttemptsTextOf(""), "99");
  EXPECT_EQ(DialAttemptsOf("3"), 3);
  EXPECT_EQ(AttemptsTextOf("3"), "3");
}

TEST(SessionSettings, InitCommandEndsInCarriageReturnWithin255Characters) {
  EXPECT_EQ(InitCommandOf(""), std::nullopt);
  EXPECT_EQ(InitCommandOf("AT&F"), "AT&F^M");
  EXPECT_EQ(InitCommandOf(std::string(300, 'A'))->size(), 255u);
}

}  // namespace
}  // namespace emc::comm
