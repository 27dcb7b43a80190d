// emctool ack-report: the functional acknowledgement report of a received
// TA1 or 997, written as PDF or text instead of shown in the preview
// window. The program's start-up runs as for the claim commands, so the
// run's match files are looked for in the receiver's EMC folder as the
// program does.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "reports/functional_ack_report.h"
#include "tools/command_options/command_options.h"
#include "tools/emctool_commands.h"
#include "tools/emctool_failure.h"
#include "tools/emctool_host.h"
#include "tools/emctool_report_output.h"

namespace emc::tools {

const char kAckReportUsage[] =
    "  ack-report RECEIVER PRACTICE FILE [--pdf OUT | --text OUT] [--registry FILE]\n"
    "      Writes the functional acknowledgement report of the received TA1 or 997\n"
    "      FILE (one segment per line, as \"normalize\" writes it), with the segments\n"
    "      in error looked up in the receiver's match files, as PDF or as text (on\n"
    "      the standard output without --pdf or --text).\n";

namespace {

struct AckReportArgs {
  std::vector<std::string> program_arguments;  // RECEIVER PRACTICE
  std::string file;
  std::string pdf;
  std::string text;
  std::filesystem::path registry = base::IniRegistry::DefaultLocation();
};

// Nothing when the command line is refused, after its usage.
std::optional<AckReportArgs> ParseArgs(const std::vector<std::string>& args) {
  AckReportArgs parsed;
  std::vector<std::string> positional;
  CLI::App options;
  options.add_option("arguments", positional)->expected(3)->required();
  options.add_option("--pdf", parsed.pdf)->excludes(options.add_option("--text", parsed.text));
  options.add_option("--registry", parsed.registry);
  if (!ParseOptions(options, args, kAckReportUsage)) return std::nullopt;
  parsed.program_arguments = {positional[0], positional[1]};
  parsed.file = positional[2];
  return parsed;
}

}  // namespace

int AckReportCommand(const std::vector<std::string>& args) {
  const std::optional<AckReportArgs> parsed = ParseArgs(args);
  if (!parsed) return 2;
  if (!std::filesystem::is_regular_file(parsed->file)) {
    std::fprintf(stderr, "emctool: %s is not a file\n", parsed->file.c_str());
    return 1;
  }
  // Messages go to the error output, so that a text report on the standard
  // output stays clean.
  HeadlessHost headless(parsed->registry, std::cerr);
  try {
    app::MainWindowState state(headless.host, app::CommandLine(parsed->program_arguments));
    const reports::PreparedReport report = reports::PrepareFunctionalAckReport(
        parsed->file, parsed->file, state.folders().emc, headless.clock.Now());
    return WriteReportOutput(report, parsed->pdf, parsed->text,
                             "Functional acknowledgement report");
  } catch (...) {
    return ExitCodeOfFailure("ack-report");
  }
}

}  // namespace emc::tools
