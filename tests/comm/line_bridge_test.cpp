#include "comm/line_bridge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "comm/pseudo_terminal.h"
#include "tests/support/line_pair.h"
#include "tests/support/scratch_folder.h"

namespace emc::comm {
namespace {

using testing::ScratchFolder;
using testing::TestBytes;
using testing::WriteWholeFile;

// A program that ends with more output in its pipe than a line nobody reads
// can take: the bridge must give that output up after its flush limit, with
// or without a stop request, rather than wait for the line for ever.
TEST(LineBridgeEnd, ProgramGoneAndLineFullStillEnds) {
  for (const bool cancel : {false, true}) {
    ScratchFolder folder;
    // More than the line takes, less than it, the bridge and the pipe hold
    // together, so that the program can end.
    WriteWholeFile(folder.Sub("big"), TestBytes(160 << 10));
    std::string error;
    PseudoTerminal pty = OpenPseudoTerminal(&error);
    ASSERT_GE(pty.controller_fd, 0) << error;
    const int line = open(pty.terminal_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(line, 0);
    const ChildProcess child =
        StartChild({FindProgram("cat"), folder.Sub("big")}, "", ChildStreams{}, &error);
    ASSERT_GT(child.pid, 0) << error;
    std::atomic<bool> ended{false};
    {
      LineBridge bridge(line, child, "", [&ended] { ended = true; });
      // The program is gone long before this.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (cancel) bridge.Cancel("");
      for (int waited = 0; waited < 100 && !ended; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      EXPECT_TRUE(ended) << (cancel ? "with" : "without") << " a stop request";
      if (!ended) {
        // Lets the bridge end so that the test does not hang.
        close(pty.controller_fd);
        pty.controller_fd = -1;
      }
    }
    close(line);
    ClosePseudoTerminal(pty);
  }
}

}  // namespace
}  // namespace emc::comm
