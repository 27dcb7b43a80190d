// The small rules of the communication layer: port names, received names,
// modem command strings and responses.

#include <gtest/gtest.h>

#include <map>

#include "comm/hayes_modem.h"
#include "comm/port_names.h"
#include "comm/received_name.h"

namespace emc::comm {
namespace {

class MapRegistry : public base::Registry {
 public:
  std::string ReadString(std::string_view key, std::string_view name) override {
    auto found = values.find(std::string(key) + "|" + std::string(name));
    return found == values.end() ? "" : found->second;
  }
  void WriteString(std::string_view key, std::string_view name, std::string_view value) override {
    values[std::string(key) + "|" + std::string(name)] = std::string(value);
  }
  std::map<std::string, std::string> values;
};

TEST(PortNames, RegistryChoosesTheDeviceElseTheSerialPortOfThatNumber) {
  MapRegistry registry;
  registry.WriteString("Software\\Orvane\\EMC\\Ports", "COM2", "/dev/ttyUSB0");
  EXPECT_EQ(DevicePathForPort(2, registry), "/dev/ttyUSB0");
  EXPECT_EQ(DevicePathForPort(1, registry), "/dev/ttyS0");
  EXPECT_EQ(DevicePathForPort(4, registry), "/dev/ttyS3");
}

TEST(ReceivedNames, OnlyTheLastComponentIsOffered) {
  EXPECT_EQ(LastNameComponent("reports/ANSI.RPT"), "ANSI.RPT");
  EXPECT_EQ(LastNameComponent("C:\\OUT\\X.835"), "X.835");
  EXPECT_EQ(LastNameComponent("../../etc/passwd"), "passwd");
  EXPECT_EQ(LastNameComponent("PLAIN"), "PLAIN");
}

TEST(ReceivedNames, UnsafeNamesAreRefused) {
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "bell\a", "line\nbreak", "del\x7f"}) {
    EXPECT_FALSE(IsSafeReceivedName(name)) << name;
  }
  for (const char* name : {"ANSI1.RPT", "report 2.txt", ".hidden", "a..b"}) {
    EXPECT_TRUE(IsSafeReceivedName(name)) << name;
  }
}

TEST(ModemCommands, CaretLettersAreControlCharactersAndTildesStay) {
  EXPECT_EQ(ExpandControlCharacters("+++~~~ATH0^M"), "+++~~~ATH0\r");
  EXPECT_EQ(ExpandControlCharacters("ATZ^m"), "ATZ\r");
  EXPECT_EQ(ExpandControlCharacters("A^"), "A^");
}

TEST(ModemResponses, TextsBecomeResponses) {
  EXPECT_EQ(ParseModemResponse("CONNECT 9600"), ModemResponse::kConnect);
  EXPECT_EQ(ParseModemResponse(" ok "), ModemResponse::kOk);
  EXPECT_EQ(ParseModemResponse("NO DIALTONE"), ModemResponse::kNoDialTone);
  EXPECT_EQ(ParseModemResponse("NO CARRIER"), ModemResponse::kNoCarrier);
  EXPECT_EQ(ParseModemResponse("BUSY"), ModemResponse::kBusy);
  EXPECT_EQ(ParseModemResponse("VOICE"), ModemResponse::kVoice);
  EXPECT_EQ(ParseModemResponse("ERROR"), ModemResponse::kError);
  EXPECT_EQ(ParseModemResponse("RING"), ModemResponse::kRing);
  EXPECT_FALSE(ParseModemResponse("ATDT5551234").has_value());
  EXPECT_FALSE(ParseModemResponse("OKAY").has_value());
}

}  // namespace
}  // namespace emc::comm
