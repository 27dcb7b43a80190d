#include "comm/protocol_frames.h"

#include <gtest/gtest.h>

#include <string>

namespace emc::comm {
namespace {

struct FrameCase {
  std::string input;
  Protocol protocol;
  std::size_t screen_text;
};

class ScreenTextTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ScreenTextTest, EndsWhereTheFirstFrameStarts) {
  EXPECT_EQ(StaleInputLength(GetParam().input, GetParam().protocol), GetParam().screen_text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenTextTest,
    ::testing::Values(
        // The rest of "ready to RECEIVE", then a receiver's hex header.
        FrameCase{" to RECEIVE\r\n**\x18" "B0100000023be50\r\n\x11", Protocol::kZmodem, 13},
        // A sender's "rz" and its request.
        FrameCase{"\r\nrz\r**\x18" "B00000000000000\r\n", Protocol::kZmodem, 5},
        // A binary header has one pad only.
        FrameCase{"SENDING\r\n*\x18" "A\x04", Protocol::kZmodem, 9},
        // Pads at the end may be a header still coming.
        FrameCase{"text **", Protocol::kZmodem, 5},
        FrameCase{"no frame at all", Protocol::kZmodem, 15},
        FrameCase{"", Protocol::kZmodem, 0},
        // A star in the text is no header.
        FrameCase{"*** NOTICE ***\r\n", Protocol::kZmodem, 16},
        FrameCase{"SENDING REPORT/MAIL\r\n\x01" "9 S~", Protocol::kKermit, 21},
        // A sender nobody answered yet has repeated its first packet: only
        // the last one goes to the program.
        FrameCase{"SENDING\r\n\x01" "9 S~T\r\x01" "9 S~T\r\x01" "9 S", Protocol::kKermit, 23},
        FrameCase{"ready\r\n", Protocol::kKermit, 7}));

TEST(TerminalTextTest, ShowsTheTextAndLeavesTheFramesOut) {
  TerminalText terminal;
  // A Kermit packet, then a Zmodem hex header cut in two, between texts.
  std::string shown = terminal.Take("SENDING REPORT/MAIL\r\n\x01" "9 S~' @-#Y3~*!J*0+++N\"U1AT\r");
  shown += terminal.Take("SENT\r\n**");
  shown += terminal.Take("\x18" "B0800000000022d\r\n\x11OK *** NOTICE ***\r\n");
  EXPECT_EQ(shown, "SENDING REPORT/MAIL\r\nSENT\r\nOK *** NOTICE ***\r\n");
}

}  // namespace
}  // namespace emc::comm
