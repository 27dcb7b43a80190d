#include "comm/text_wait.h"

#include <gtest/gtest.h>

#include "comm/text_matcher.h"
#include "tests/support/line_pair.h"

namespace emc::comm {
namespace {

using namespace std::chrono_literals;

struct MatchCase {
  const char* alternatives;
  const char* stream;
  int expected;  // index of the first match, 0 for none
};

class TextMatcherTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TextMatcherTest, FindsTheFirstAlternativeThatEnds) {
  TextMatcher matcher(SplitAlternatives(GetParam().alternatives));
  int match = 0;
  for (const char* c = GetParam().stream; *c && match == 0; ++c) match = matcher.Feed(*c);
  EXPECT_EQ(match, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextMatcherTest,
    ::testing::Values(MatchCase{"login", "lologin", 1}, MatchCase{"login", "logilogin", 1},
                      MatchCase{"aab", "aaab", 1}, MatchCase{"login", "LOGIN: ", 1},
                      MatchCase{"login", "logi n", 0},
                      MatchCase{"PAYMENT^REPORT/MAIL^ACTIVITY", "sending activity", 3},
                      MatchCase{"PAYMENT^REPORT/MAIL^ACTIVITY", "REPORT/MAIL", 2},
                      MatchCase{"AECN: START^EXPIRED^xpired", "has expired", 2},
                      MatchCase{"RECEIVE^ready", "receive", 1},
                      MatchCase{"SENT", "SENDING", 0}));

TEST(SplitAlternatives, DropsEmptyParts) {
  EXPECT_EQ(SplitAlternatives("RECEIVE^ready"), (std::vector<std::string>{"RECEIVE", "ready"}));
  EXPECT_EQ(SplitAlternatives("^a^^b^"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SplitAlternatives("").empty());
}

TEST(TextWait, MatchesATextSplitOverSeveralReads) {
  testing::LinePair lines;
  // "lo" "lolo" "gin": a failed partial match, then the text across reads.
  lines.far->Put("lo");
  lines.loop.StartTimer(20ms, [&] { lines.far->Put("lolo"); });
  lines.loop.StartTimer(40ms, [&] { lines.far->Put("gin: rest"); });
  EXPECT_TRUE(WaitForText(*lines.near, lines.loop, "LOGIN", 40));
  // What follows the match stays for the next reader.
  std::string rest;
  while (auto c = lines.near->TakeChar()) rest.push_back(*c);
  lines.loop.RunUntil([&] { return lines.near->InputCount() > 0; }, 100ms);
  while (auto c = lines.near->TakeChar()) rest.push_back(*c);
  EXPECT_EQ(rest, ": rest");
}

TEST(TextWait, AnyTextGivesTheIndexOrZeroOnTimeOut) {
  testing::LinePair lines(/*speed=*/100);
  lines.far->Put("Please wait...\r\nSENDING ACTIVITY\r\n");
  EXPECT_EQ(WaitForAnyText(*lines.near, lines.loop, "PAYMENT^REPORT/MAIL^ACTIVITY", 45), 3);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForAnyText(*lines.near, lines.loop, "RECEIVE^ready", 24 * 45), 0);
  // 24 rounds of 45 ticks is 59 seconds nominal, under a second here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(TextWait, AMatcherKeptAcrossRoundsSeesATextThatStraddlesThem) {
  testing::LinePair lines(/*speed=*/100);
  TextMatcher matcher({"SENT"});
  lines.far->Put("SE");
  EXPECT_EQ(WaitForMatch(*lines.near, lines.loop, matcher, 45), 0);
  lines.far->Put("NT");
  EXPECT_EQ(WaitForMatch(*lines.near, lines.loop, matcher, 45), 1);
}

TEST(TextWait, GivingUpEndsTheWaitAtOnce) {
  testing::LinePair lines;
  bool abort = false;
  lines.loop.StartTimer(50ms, [&] { abort = true; });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForText(*lines.near, lines.loop, "login", 1000, [&] { return abort; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(SerialLine, TakeCharIsEmptyWhenNothingCame) {
  testing::LinePair lines;
  EXPECT_FALSE(lines.near->TakeChar().has_value());
  std::size_t announced = 0;
  lines.near->on_data_available = [&](std::size_t count) { announced += count; };
  lines.far->Put("OK\r\n");
  lines.loop.RunUntil([&] { return announced >= 4; }, 1s);
  EXPECT_EQ(announced, 4u);
  EXPECT_EQ(lines.near->TakeChar(), 'O');
}

TEST(SerialLine, ClosedEventWhenTheFarEndGoes) {
  testing::LinePair lines;
  int closed = 0;
  lines.near->on_line_closed = [&] { ++closed; };
  lines.far.reset();
  lines.loop.RunUntil([&] { return closed > 0; }, 2s);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(lines.near->Put("x"));
}

TEST(SerialLine, SecretTextsReachTheRecorderMasked) {
  testing::LinePair lines;
  struct : LineRecorder {
    void Sent(std::string_view text) override { sent += text; }
    void Received(std::string_view) override {}
    std::string sent;
  } recorder;
  lines.near->set_recorder(&recorder);
  lines.near->Put("SUBMIT01\r");
  lines.near->Put("hunter2\r", Secrecy::kSecret);
  EXPECT_EQ(recorder.sent, "SUBMIT01\r********\r");
  // The far end gets the password itself.
  EXPECT_TRUE(WaitForText(*lines.far, lines.loop, "hunter2\r", 20));
}

}  // namespace
}  // namespace emc::comm
