// emctool ack-report: the functional acknowledgement report of a received
// TA1 or 997, written as PDF or text instead of shown in the preview
// window. The program's start-up runs as for the claim commands, so the
// run's match files are looked for in the receiver's EMC folder as the
// program does.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "reports/functional_ack_report.h"
#include "tools/emctool_commands.h"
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

std::optional<AckReportArgs> ParseArgs(const std::vector<std::string>& args) {
  AckReportArgs parsed;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takes_value = arg == "--pdf" || arg == "--text" || arg == "--registry";
    if (takes_value && i + 1 == args.size()) return std::nullopt;
    if (arg == "--pdf") {
      parsed.pdf = args[++i];
    } else if (arg == "--text") {
      parsed.text = args[++i];
    } else if (arg == "--registry") {
      parsed.registry = args[++i];
    } else if (arg.starts_with("--") || positional.size() == 3) {
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3 || (!parsed.pdf.empty() && !parsed.text.empty())) return std::nullopt;
  parsed.program_arguments = {positional[0], positional[1]};
  parsed.file = positional[2];
  return parsed;
}

}  // namespace

int AckReportCommand(const std::vector<std::string>& args) {
  const std::optional<AckReportArgs> parsed = ParseArgs(args);
  if (!parsed) {
    std::fprintf(stderr, "usage: emctool\n%s", kAckReportUsage);
    return 2;
  }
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
  } catch (const base::EndProgram& end) {
    return end.exit_code();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "emctool: %s\n", failure.what());
    return 1;
  }
}

}  // namespace emc::tools
