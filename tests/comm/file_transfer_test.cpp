#include "comm/file_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// Runs one transfer between the two; the names the receiver was offered are
// all stored as "ANSI1.RPT". False when both have not finished in time.
struct TransferRun {
  Outcome sent, received;
  std::vector<std::string> offered;
};
bool RunTransfer(LinePair& lines, FileTransfer& sender, FileTransfer& receiver, TransferRun& run,
                 std::chrono::seconds limit) {
  receiver.on_accept_file = [&run](std::string& name, bool&) {
    run.offered.push_back(name);
    name = "ANSI1.RPT";
  };
  Watch(sender, run.sent);
  Watch(receiver, run.received);
  receiver.StartReceiving();
  sender.StartSending();
  return lines.loop.RunUntil([&] { return run.sent.finished && run.received.finished; }, limit);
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
  TransferRun run;
  // Well before a receiver that missed the sender's last bytes would give
  // up waiting for them (three times ten seconds).
  ASSERT_TRUE(RunTransfer(lines, sender, receiver, run, std::chrono::seconds(20)));
  EXPECT_EQ(run.sent.code, 0);
  EXPECT_EQ(run.received.code, 0);
  EXPECT_EQ(run.offered, std::vector<std::string>{"RIR1.XMT"});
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

// A hostile board names its file with a path: "../" chains out of the
// receiving folder, an absolute name, characters no file name can carry.
// The receiving program never sees that name; the file lands in the
// receiving folder and is offered under what is left of its last component.
struct HostileCase {
  Protocol protocol;
  std::string name;     // as the board sends it; "@" stands for the scratch folder
  std::string offered;  // what on_accept_file is offered
};

class HostileNameTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileNameTest, TheFileLandsWhereTheReceiverSays) {
  LinePair lines;
  ScratchFolder folder;
  const std::filesystem::path root = folder.path();
  // The receiver's folder lies deep enough that the chains stay in the
  // scratch folder whatever happens; a practice file sits where they lead.
  const std::filesystem::path in = root / "a" / "b" / "c" / "in";
  std::filesystem::create_directories(in);
  WriteWholeFile((root / "a" / "qzddf.add").string(), "the practice");
  std::string name = GetParam().name;
  if (name.starts_with("@")) name = root.string() + name.substr(1);

  // The board's program sends its file under `name`: gkermit with an
  // as-name, sz with the name as its path (from a folder where the path
  // leads to the file).
  const std::string bytes = TestBytes(3000);
  const std::filesystem::path sender_folder = root / "board" / "x" / "y" / "z";
  std::filesystem::create_directories(sender_folder);
  const bool kermit = GetParam().protocol == Protocol::kKermit;
  const std::filesystem::path sent_file = kermit                  ? sender_folder / "file.txt"
                                          : name.starts_with("/") ? std::filesystem::path(name)
                                                                  : sender_folder / name;
  std::filesystem::create_directories(sent_file.parent_path());
  WriteWholeFile(sent_file.string(), bytes);
  const std::filesystem::path script = root / "board" / "send";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\ncd '" << sender_folder.string() << "' || exit 1\n";
    if (kermit) {
      out << "exec gkermit -X -q -i -P -a '" << name << "' -s '" << sent_file.string() << "'\n";
    } else {
      out << "exec sz -q -b -f '" << name << "'\n";
    }
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ProtocolPrograms board_programs;
  board_programs.sz = board_programs.gkermit = script.string();
  FileTransfer sender(*lines.far, lines.loop, board_programs);
  FileTransfer receiver(*lines.near, lines.loop);
  for (FileTransfer* transfer : {&sender, &receiver}) transfer->set_protocol(GetParam().protocol);
  sender.set_file_mask(sent_file.string());
  receiver.set_destination_folder(in.string());
  TransferRun run;
  ASSERT_TRUE(RunTransfer(lines, sender, receiver, run, std::chrono::seconds(30)));
  EXPECT_EQ(run.received.code, 0);
  EXPECT_EQ(run.offered, std::vector<std::string>{GetParam().offered});
  EXPECT_EQ(ReadWholeFile((in / "ANSI1.RPT").string()), bytes);
  EXPECT_EQ(ReadWholeFile((root / "a" / "qzddf.add").string()), "the practice");
  // Nothing else was written on the receiver's side.
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "a")) {
    if (entry.is_regular_file()) {
      written.push_back(std::filesystem::relative(entry.path(), root).string());
    }
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"a/b/c/in/ANSI1.RPT", "a/qzddf.add"}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    ::testing::Values(HostileCase{Protocol::kKermit, "../../../qzddf.add", "qzddf.add"},
                      HostileCase{Protocol::kKermit, "@/a/qzddf.add", "qzddf.add"},
                      HostileCase{Protocol::kKermit, "@/a/new/../b/report.835", "report.835"},
                      HostileCase{Protocol::kKermit, "rep:ort?.txt", "rep_ort_.txt"},
                      HostileCase{Protocol::kKermit, "..", ""},
                      HostileCase{Protocol::kZmodem, "../../../qzddf.add", "qzddf.add"},
                      HostileCase{Protocol::kZmodem, "@/board/elsewhere/qzddf.add", "qzddf.add"},
                      HostileCase{Protocol::kZmodem, "rep:ort?.txt", "rep_ort_.txt"}),
    [](const auto& info) {
      return std::string(info.param.protocol == Protocol::kZmodem ? "Zmodem" : "Kermit") + "_" +
             std::to_string(info.index);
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
