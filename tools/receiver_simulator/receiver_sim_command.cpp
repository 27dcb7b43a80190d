#include "tools/receiver_simulator/receiver_sim_command.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>

#include "comm/json_lines_recorder.h"
#include "comm/poll_event_loop.h"
#include "comm/pseudo_terminal.h"
#include "comm/serial_line.h"
#include "tools/command_options/command_options.h"
#include "tools/receiver_simulator/receiver_simulator.h"

namespace emc::tools {

const char kReceiverSimUsage[] =
    "  receiver-sim [--scenario NAME] [--busy N] [--id ID] [--password PW]\n"
    "               [--mailbox DIR] [--transcript FILE] [--speed X] [--ta1]\n"
    "               [--repeat-first-packet]\n"
    "      play the receiver's modem and bulletin board on a new pseudo-terminal;\n"
    "      prints its path first. Scenarios: normal, expired-password, bad-login,\n"
    "      busy, no-dialtone, no-carrier, silent, no-reports, activity-only,\n"
    "      kermit, broken-transfer, hang-up. --repeat-first-packet: the board's\n"
    "      Kermit sender repeats its first packet every second while the other\n"
    "      side has not started its receiver.\n";

namespace {

// The write end of the pipe the signal handler wakes the loop through.
int stop_pipe_write = -1;

void OnStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t ignored = write(stop_pipe_write, &byte, 1);
}

// A password of this run only, so that no password is built into the tool.
std::string RandomPassword() {
  static const char kLetters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::random_device device;
  std::string password;
  for (int i = 0; i < 8; ++i) password.push_back(kLetters[device() % (sizeof kLetters - 1)]);
  return password;
}

}  // namespace

int ReceiverSimCommand(const std::vector<std::string>& args) {
  ReceiverSimOptions options;
  options.submitter_id = "SUBMIT01";
  std::string transcript_path;
  double speed = 1.0;
  CLI::App parser;
  // --scenario and --busy set the scenario in the order they are given.
  parser
      .add_option_function<std::string>(
          "--scenario",
          [&options](const std::string& name) { options.scenario = *ScenarioNamed(name); })
      ->check([](const std::string& name) {
        return ScenarioNamed(name) ? std::string() : std::string("no such scenario");
      })
      ->trigger_on_parse();
  AddCountOption(parser, "--busy", std::numeric_limits<int>::max(),
                 [&options](std::uint64_t busy_dials) {
                   options.scenario = SimScenario::kBusy;
                   options.busy_count = static_cast<int>(busy_dials);
                 })
      ->trigger_on_parse();
  parser.add_option("--id", options.submitter_id);
  parser.add_option("--password", options.password);
  parser.add_option("--mailbox", options.mailbox);
  parser.add_option("--transcript", transcript_path);
  AddSpeedOption(parser, speed);
  parser.add_flag("--ta1", options.interchange_ack_only);
  parser.add_flag("--repeat-first-packet", options.repeat_first_packet);
  if (!ParseOptions(parser, args, kReceiverSimUsage, "receiver_sim [OPTIONS]")) return 2;
  if (options.password.empty()) options.password = RandomPassword();
  if (options.mailbox.empty()) {
    std::string folder = (std::filesystem::temp_directory_path() / "receiver-mailbox-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      std::perror("receiver_sim: mailbox");
      return 1;
    }
    options.mailbox = folder;
  }
  std::error_code error;
  std::filesystem::create_directories(options.mailbox, error);

  std::string problem;
  comm::PseudoTerminal pty = comm::OpenPseudoTerminal(&problem);
  if (pty.controller_fd < 0) {
    std::fprintf(stderr, "receiver_sim: %s\n", problem.c_str());
    return 1;
  }
  int stop_pipe[2];
  if (pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("receiver_sim: pipe");
    return 1;
  }
  stop_pipe_write = stop_pipe[1];
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);

  std::printf("%s\nsubmitter ID: %s\npassword: %s\nmailbox: %s\n", pty.terminal_path.c_str(),
              options.submitter_id.c_str(), options.password.c_str(), options.mailbox.c_str());
  std::fflush(stdout);

  comm::PollEventLoop loop(speed);
  bool stop = false;
  loop.WatchReadable(stop_pipe[0], [&stop] { stop = true; });
  std::unique_ptr<comm::JsonLinesRecorder> transcript;
  if (!transcript_path.empty()) {
    transcript = std::make_unique<comm::JsonLinesRecorder>(transcript_path);
    if (!transcript->ok()) {
      std::fprintf(stderr, "receiver_sim: cannot write %s\n", transcript_path.c_str());
      return 1;
    }
  }
  {
    std::unique_ptr<comm::SerialLine> line = comm::SerialLine::Adopt(pty.controller_fd, loop);
    pty.controller_fd = -1;  // the line closes it
    ReceiverSimulator simulator(options, *line, loop, transcript.get());
    simulator.Run([&stop] { return stop; });
  }
  loop.Unwatch(stop_pipe[0]);
  comm::ClosePseudoTerminal(pty);
  close(stop_pipe[0]);
  close(stop_pipe[1]);
  return 0;
}

}  // namespace emc::tools
