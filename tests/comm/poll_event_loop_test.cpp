// The clock of the communication layer at every speed: conversions that
// saturate instead of wrapping, and waits without a time limit that end
// only when their condition holds.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "comm/event_loop.h"
#include "comm/poll_event_loop.h"

namespace emc::comm {
namespace {

using namespace std::chrono_literals;

TEST(PollEventLoopClock, ConversionsSaturateAtEverySpeed) {
  struct Case {
    double speed;
    Duration nominal;
    Duration real;
  };
  const Duration max = Duration::max();
  const Case cases[] = {
      {1, kNoTimeLimit, kNoTimeLimit},
      {40, kNoTimeLimit, kNoTimeLimit},
      {0.5, kNoTimeLimit, kNoTimeLimit},
      {0.5, max / 2 + 1s, kNoTimeLimit},  // twice as long as a duration can be
      {1, 24h, 24h},
      {40, 40s, 1s},
      {0.5, 1s, 2s},
  };
  for (const Case& c : cases) {
    const PollEventLoop loop(c.speed);
    EXPECT_EQ(loop.Real(c.nominal), c.real) << c.speed << " " << c.nominal.count();
  }
  EXPECT_EQ(PollEventLoop(1).Nominal(kNoTimeLimit), kNoTimeLimit);
  EXPECT_EQ(PollEventLoop(40).Nominal(max / 4), kNoTimeLimit);
  EXPECT_EQ(PollEventLoop(40).Nominal(30ms), 1200ms);
}

TEST(PollEventLoopClock, TicksSaturate) {
  EXPECT_EQ(Ticks(182), 10s);
  EXPECT_EQ(Ticks(0), Duration::zero());
  EXPECT_EQ(Ticks(std::numeric_limits<long long>::max()), kNoTimeLimit);
}

// At speed 1 a wait "until the transfer ends" returned at once: the time
// limit had turned negative on the way through a double.
TEST(PollEventLoopClock, AWaitWithoutLimitEndsOnlyWithItsCondition) {
  for (const double speed : {1.0, 40.0}) {
    PollEventLoop loop(speed);
    bool done = false;
    loop.StartTimer(loop.Nominal(100ms), [&done] { done = true; });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(loop.RunUntil([&done] { return done; }, Duration::max())) << speed;
    EXPECT_GE(std::chrono::steady_clock::now() - started, 90ms) << speed;

    done = false;
    loop.StartTimer(loop.Nominal(50ms), [&done] { done = true; });
    loop.RunUntil([&done] { return done; });
    EXPECT_TRUE(done) << speed;
  }
}

TEST(PollEventLoopClock, AVeryLongTimerNeitherFiresNorBlocksAShortWait) {
  PollEventLoop loop(1);
  bool fired = false;
  loop.StartTimer(Duration::max() - 1s, [&fired] { fired = true; });
  EXPECT_FALSE(loop.RunUntil([] { return false; }, 20ms));
  EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace emc::comm
