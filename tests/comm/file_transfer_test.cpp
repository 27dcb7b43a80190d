#include "comm/file_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/line_pair.h"
#include "tests/support/scratch_folder.h"

namespace emc::comm {
namespace {

using testing::LinePair;
using testing::ReadWholeFile;
using testing::ScratchFolder;
using testing::TestBytes;
using testing::WriteWholeFile;

struct Outcome {
  bool finished = false;
  int code = -1;
};

void Watch(FileTransfer& transfer, Outcome& outcome) {
  transfer.on_finished = [&outcome](int code) {
    outcome.finished = true;
    outcome.code = code;
  };
}

struct TransferCase {
  Protocol protocol;
  std::size_t size;
  // The terminal end (a modem port's kind of line, where the program talks
  // on the line itself) sends, rather than the controlling end.
  bool terminal_sends = false;
};

class FileTransferTest : public ::testing::TestWithParam<TransferCase> {};

TEST_P(FileTransferTest, FileArrivesByteForByteUnderTheAcceptedName) {
  LinePair lines;
  ScratchFolder folder;
  std::filesystem::create_directories(folder.Sub("out"));
  std::filesystem::create_directories(folder.Sub("in"));
  const std::string bytes = TestBytes(GetParam().size);
  WriteWholeFile(folder.Sub("out/RIR1.XMT"), bytes);

  FileTransfer sender(GetParam().terminal_sends ? *lines.near : *lines.far, lines.loop);
  FileTransfer receiver(GetParam().terminal_sends ? *lines.far : *lines.near, lines.loop);
  for (FileTransfer* transfer : {&sender, &receiver}) transfer->set_protocol(GetParam().protocol);
  sender.set_file_mask(folder.Sub("out/RIR1.XMT"));
  receiver.set_destination_folder(folder.Sub("in"));
  std::string proposed;
  receiver.on_accept_file = [&](std::string& name, bool&) {
    proposed = name;
    name = "ANSI1.RPT";
  };
  Outcome sent, received;
  Watch(sender, sent);
  Watch(receiver, received);
  receiver.StartReceiving();
  sender.StartSending();
  // Well before a receiver that missed the sender's last bytes would give
  // up waiting for them (three times ten seconds).
  ASSERT_TRUE(lines.loop.RunUntil([&] { return sent.finished && received.finished; },
                                  std::chrono::seconds(20)));
  EXPECT_EQ(sent.code, 0);
  EXPECT_EQ(received.code, 0);
  EXPECT_EQ(proposed, "RIR1.XMT");
  EXPECT_EQ(ReadWholeFile(folder.Sub("in/ANSI1.RPT")), bytes);
  // Only the accepted name remains: no temporary folder, no sender's name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Sub("in"))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"ANSI1.RPT"});
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FileTransferTest,
    ::testing::Values(TransferCase{Protocol::kZmodem, 0}, TransferCase{Protocol::kZmodem, 1},
                      TransferCase{Protocol::kZmodem, 256},
                      TransferCase{Protocol::kZmodem, 1 << 20},
                      TransferCase{Protocol::kKermit, 0}, TransferCase{Protocol::kKermit, 1},
                      TransferCase{Protocol::kKermit, 256},
                      TransferCase{Protocol::kKermit, 1 << 20},
                      TransferCase{Protocol::kZmodem, 0, true},
                      TransferCase{Protocol::kZmodem, 256, true},
                      TransferCase{Protocol::kZmodem, 1 << 20, true},
                      TransferCase{Protocol::kKermit, 256, true}),
    [](const auto& info) {
      return std::string(info.param.protocol == Protocol::kZmodem ? "Zmodem" : "Kermit") + "_" +
             std::to_string(info.param.size) + (info.param.terminal_sends ? "_FromTerminal" : "");
    });

TEST(FileTransferErrors, MissingProgramNamesItsPackageAndStillFinishes) {
  LinePair lines;
  ScratchFolder folder;
  ProtocolPrograms programs;
  programs.rz = "rz-not-installed-here";
  FileTransfer receiver(*lines.near, lines.loop, programs);
  receiver.set_destination_folder(folder.str());
  std::string message;
  receiver.on_error = [&](int, const std::string& text) { message = text; };
  Outcome outcome;
  Watch(receiver, outcome);
  receiver.StartReceiving();
  ASSERT_TRUE(lines.loop.RunUntil([&] { return outcome.finished; }, std::chrono::seconds(5)));
  EXPECT_EQ(outcome.code, kProgramMissing);
  EXPECT_NE(message.find("rz-not-installed-here"), std::string::npos);
  EXPECT_NE(message.find("lrzsz"), std::string::npos);
}

}  // namespace
}  // namespace emc::comm
