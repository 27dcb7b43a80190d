// emctool's commands on command lines they must refuse and on lines they
// take. A refused line ends with exit code 2 and, on the standard error,
// the command's own usage as "emctool help" prints it; a line taken goes on
// to the command's work (here mostly to a practice that is not there) and
// ends with its own message. No line ends with an abort.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/tool_process.h"

namespace emc::tools {
namespace {

namespace fs = std::filesystem;

// One case of the parameterized test: the arguments after "emctool", the exit code the run must
// end with, and a text that must appear somewhere in what it printed.
struct CommandLine {
  // "@" stands for a practice folder that does not exist, "@NAME" for NAME
  // in the test's scratch folder.
  std::vector<std::string> arguments;
  // 2 for a refused line; 1 or 0 for a line that went on to the command's work and ended there.
  int exit_code;
  // The test looks for this with std::string::find, and find("") returns 0, so an empty text
  // passes for any output and checks nothing.
  const char* said;  // part of the output or the error output, or ""
};

// The block of `command` in "emctool help": its first line "  command ..."
// and the indented lines after it; the whole help for a command it does not
// list.
std::string UsageOf(const std::string& help, const std::string& command) {
  // The leading newline and two-space indent pin the match to a command's own first line, and the
  // trailing space keeps one command name from matching a longer name that starts with it. A
  // command on the very first line of the help has no newline before it and is not found.
  const std::size_t begin = help.find("\n  " + command + " ");
  // For an unlisted command, such as "no-such-command", the whole help is returned, so the refusal
  // must end with the entire help text.
  if (begin == std::string::npos) return help;
  // Starts just past the newline that begins the command's line; the do-while below moves it one
  // line at a time.
  std::size_t end = begin + 1;
  do {
    // If no newline is left, find returns npos and the +1 wraps it to 0, which both the loop test
    // and the substr below read as "the text ran out".
    end = help.find('\n', end) + 1;
  } while (end != 0 && end < help.size() && help.compare(end, 3, "   ") == 0);
  // For help "\n  a X\n    more\n  b Y\n" and command "a": begin is 0 and end becomes 6, then 15;
  // "  b" stops the loop, and substr(1, 14) gives "  a X\n    more\n". When end is 0, everything
  // to the end of the help is taken.
  return help.substr(begin + 1, end == 0 ? std::string::npos : end - begin - 1);
}

// Each case runs in a fresh fixture, so every command line gets its own empty scratch folder.
class CommandLineTest : public ::testing::TestWithParam<CommandLine> {
 protected:
  // EmctoolPath yields an empty string when the binary is absent, and the case is then skipped
  // rather than failed.
  void SetUp() override {
    tool_ = testing::EmctoolPath();
    if (tool_.empty()) GTEST_SKIP() << "emctool is not built";
  }
  // The default registry file lies in the scratch folder.
  testing::ToolResult Run(const std::vector<std::string>& arguments) {
    // Pointing XDG_CONFIG_HOME at the scratch folder keeps the default registry file out of the
    // user's own configuration. The standard output and standard error are each written to their
    // own file in that folder.
    return testing::RunTool(tool_, arguments, {{"XDG_CONFIG_HOME", folder_.str()}},
                            folder_.path() / "out.txt", folder_.path() / "error.txt");
  }
  std::string tool_;
  testing::ScratchFolder folder_;
};

// A single body covers both refused and taken lines. The exit code picks which set of output rules
// applies.
TEST_P(CommandLineTest, IsRefusedWithItsUsageOrTaken) {
  std::vector<std::string> arguments;
  // "@" becomes the missing folder "practice", and "@NAME" becomes NAME inside the scratch folder.
  // Any other argument, including an empty one, is passed through unchanged.
  for (const std::string& argument : GetParam().arguments) {
    arguments.push_back(!argument.starts_with("@") ? argument
                        : argument == "@"          ? folder_.Sub("practice")
                                                   : folder_.Sub(argument.substr(1)));
  }
  const testing::ToolResult result = Run(arguments);
  // Output and error are joined so the expected text may appear in either stream.
  const std::string said = result.output + result.error;
  // A nonzero signal would mean the tool aborted or crashed instead of ending with an exit code.
  EXPECT_EQ(result.signal, 0) << said;
  EXPECT_EQ(result.exit_code, GetParam().exit_code) << said;
  EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;

  // The usage comes from a second run of "emctool help" and is cut down to the block of the case's
  // first argument, which is its command. The ASSERT stops the case if help printed nothing to
  // compare against.
  const std::string usage = UsageOf(Run({"help"}).output, arguments.front());
  ASSERT_FALSE(usage.empty());
  // A refusal must start its error output with one of the two prefixes and end with exactly the
  // command's help block, with nothing on the standard output.
  if (GetParam().exit_code == 2) {
    EXPECT_TRUE(result.error.starts_with("usage: ") || result.error.starts_with("emctool: "))
        << result.error;
    EXPECT_TRUE(result.error.ends_with(usage)) << result.error << "\nnot ending with\n" << usage;
    EXPECT_EQ(result.output, "");
  } else {
    // A line that was taken must not print any usage text, not even in its own error message.
    EXPECT_EQ(said.find("usage:"), std::string::npos) << said;
  }
}

// A single path component of 5000 characters, far past the usual 255-byte limit, so init-practice
// fails at its work with exit 1 rather than refusing the line.
const std::string kLongName(5000, 'n');
// The message the --days and --rebill refusals must print for values that are not numbers or fall
// outside what the command takes.
const char kNotNumeric[] = "You must enter a numeric value.";

// For each command, the cases give refusals (missing or extra positional arguments, unknown
// options, options without values, bad values, options that exclude each other) and at least one
// line that is taken. Taken lines mostly name the missing practice "@" and so end with exit 1 and
// the command's own "emctool COMMAND:" message. The one init-practice line that exits 0 shows that
// a repeated --seed and a leading zero are both accepted.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, CommandLineTest,
    ::testing::Values(
        // init-practice DIR [--demo-claims N] [--seed S]
        CommandLine{{"init-practice"}, 2, ""},
        CommandLine{{"init-practice", "@a", "@b"}, 2, ""},
        CommandLine{{"init-practice", ""}, 2, ""},
        CommandLine{{"init-practice", "@", "--colour"}, 2, ""},
        CommandLine{{"init-practice", "@", "--seed"}, 2, ""},
        CommandLine{{"init-practice", "@", "--seed", "1x"}, 2, ""},
        CommandLine{{"init-practice", "@", "--seed", "-1"}, 2, ""},
        CommandLine{{"init-practice", "@", "--seed", "0x10"}, 2, ""},
        CommandLine{{"init-practice", "@", "--demo-claims", "10000001"}, 2, ""},
        CommandLine{{"init-practice", "@", "--demo-claims", "99999999999999999999999"}, 2, ""},
        CommandLine{{"init-practice", "@", "--seed", "010", "--seed", "7"}, 0,
                    "Practice created in"},
        CommandLine{{"init-practice", "/tmp/" + kLongName}, 1, "emctool init-practice:"},
        // startup RECEIVER PRACTICE [REMITTANCE [CS]] [MarkTheTest] [--registry FILE]
        CommandLine{{"startup", "RIR1"}, 2, ""},
        CommandLine{{"startup", "RIR1", "@", "1", "CS", "MarkTheTest", "extra"}, 2, ""},
        CommandLine{{"startup", "RIR1", "@", "--registry"}, 2, ""},
        CommandLine{{"startup", "RIR1", "@", "--colour"}, 2, ""},
        CommandLine{{"startup", "RIR1", "@", "1", "CS", "MarkTheTest", "--registry", "@r.ini"},
                    1, "emctool startup: "},
        // send-primary, send-secondary, rebill
        CommandLine{{"send-primary", "RIR1", "@", "--colour"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "extra"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--resend", "--discard-unsent"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--days", "5"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--secondary"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--speed", "0"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--speed", "fast"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--send-at", "tomorrow"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--chart", "A"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--provider"}, 2, ""},
        CommandLine{{"send-primary", "RIR1", "@", "--chart", "A:Z", "--created",
                     "01/01/2020:12/31/2030", "--billing-code", "A:Z", "--provider", "P",
                     "--carrier", "C", "--yes", "--speed", "2.5", "--send-at",
                     "01/02/2030 1:00 PM", "--resend", "--registry", "@r.ini", "--timings"},
                    1, "emctool send-primary: "},
        CommandLine{{"send-primary", "RIR1", "@", "--discard-unsent", "--registry", "@a.ini",
                     "--registry", "@r.ini"},
                    1, "emctool send-primary: "},
        CommandLine{{"send-secondary", "RIR1"}, 2, ""},
        CommandLine{{"send-secondary", "RIR1", "@", "--days", "5"}, 2, ""},
        CommandLine{{"send-secondary", "RIR1", "@", "--carrier", "C", "--yes"}, 1,
                    "emctool send-secondary: "},
        CommandLine{{"rebill", "RIR1", "@"}, 2, ""},
        CommandLine{{"rebill", "RIR1", "@", "--days"}, 2, ""},
        CommandLine{{"rebill", "RIR1", "@", "--days", "1000"}, 2, kNotNumeric},
        CommandLine{{"rebill", "RIR1", "@", "--days", "-5"}, 2, kNotNumeric},
        CommandLine{{"rebill", "RIR1", "@", "--days", "1x"}, 2, kNotNumeric},
        CommandLine{{"rebill", "RIR1", "@", "--days", "007", "--secondary", "--chart", "A:Z"},
                    1, "emctool rebill: "},
        // release-run RECEIVER PRACTICE [--yes] [--registry FILE]
        CommandLine{{"release-run", "RIR1", "@", "--no"}, 2, ""},
        CommandLine{{"release-run", "RIR1"}, 2, ""},
        CommandLine{{"release-run", "RIR1", "@", "--yes"}, 1, "emctool release-run: "},
        // receive-reports RECEIVER PRACTICE --yes [--registry FILE] [--speed X]
        CommandLine{{"receive-reports", "RIR1", "@"}, 2, ""},
        CommandLine{{"receive-reports", "RIR1", "@", "--yes", "--speed", "-1"}, 2, ""},
        CommandLine{{"receive-reports", "RIR1", "@", "--yes", "--colour"}, 2, ""},
        CommandLine{{"receive-reports", "RIR1", "@", "--yes", "--speed", "40"}, 1,
                    "emctool receive-reports: "},
        // verify-report
        CommandLine{{"verify-report", "RIR1", "@", "--pdf"}, 2, ""},
        CommandLine{{"verify-report", "RIR1", "@", "--pdf", "@a.pdf", "--text", "@a.txt"}, 2,
                    ""},
        CommandLine{{"verify-report", "RIR1", "@", "--rebill", "1x"}, 2, kNotNumeric},
        CommandLine{{"verify-report", "RIR1", "@", "--rebill", "99999999999999999999"}, 2,
                    kNotNumeric},
        CommandLine{{"verify-report", "RIR1", "@", "--text", "@a.txt", "--rebill", "30",
                     "--secondary", "--provider", "P"},
                    1, "emctool verify-report: "},
        // check-837 FILE
        CommandLine{{"check-837"}, 2, ""},
        CommandLine{{"check-837", "@a", "@b"}, 2, ""},
        CommandLine{{"check-837", "@a", "--colour"}, 2, ""},
        CommandLine{{"check-837", "@missing.xmt"}, 1, "missing.xmt"},
        // file-reports RECEIVER PRACTICE FILE... [--yes] [--payee-folder DIR]...
        CommandLine{{"file-reports", "RIR1", "@"}, 2, ""},
        CommandLine{{"file-reports", "RIR1", "@", "@a.rpt", "--payee-folder"}, 2, ""},
        CommandLine{{"file-reports", "RIR1", "@", "@a.rpt", "--colour"}, 2, ""},
        CommandLine{{"file-reports", "RIR1", "@", "@a.rpt", "--payee-folder", "@d1", "@b.rpt",
                     "--payee-folder", "@d2", "--yes"},
                    1, "emctool file-reports: "},
        // ack-report RECEIVER PRACTICE FILE [--pdf OUT | --text OUT]
        CommandLine{{"ack-report", "RIR1", "@"}, 2, ""},
        CommandLine{{"ack-report", "RIR1", "@", "@a.997", "--pdf", "@a.pdf", "--text",
                     "@a.txt"},
                    2, ""},
        CommandLine{{"ack-report", "RIR1", "@", "@a.997", "--text", "@a.txt"}, 1,
                    "is not a file"},
        // normalize IN OUT [--join]
        CommandLine{{"normalize", "@in.x12"}, 2, ""},
        CommandLine{{"normalize", "@in.x12", "@out.x12", "@more.x12"}, 2, ""},
        CommandLine{{"normalize", "@in.x12", "@out.x12", "--colour"}, 2, ""},
        CommandLine{{"normalize", "@in.x12", "@out.x12", "--join"}, 1, "emctool normalize: "},
        // make-835 RECEIVER PRACTICE OUT [--registry FILE]
        CommandLine{{"make-835", "RIR1", "@"}, 2, ""},
        CommandLine{{"make-835", "RIR1", "@", "@out.835", "--colour"}, 2, ""},
        CommandLine{{"make-835", "RIR1", "@", "@out.835", "--registry", "@r.ini"}, 1,
                    "emctool make-835: "},
        // import-835 RECEIVER PRACTICE FILE [--yes | --no-to-all]
        CommandLine{{"import-835", "RIR1", "@"}, 2, ""},
        CommandLine{{"import-835", "RIR1", "@", "@a.835", "--yes", "--no-to-all"}, 2, ""},
        CommandLine{{"import-835", "RIR1", "@", "@a.835", "--no-to-all"}, 1,
                    "emctool import-835: "},
        // remittance RECEIVER PRACTICE [REMITTANCE [CS]] [--yes] [--nsf] ...
        CommandLine{{"remittance", "RIR1"}, 2, ""},
        CommandLine{{"remittance", "RIR1", "@", "1", "CS", "extra"}, 2, ""},
        CommandLine{{"remittance", "RIR1", "@", "--program-folder"}, 2, ""},
        CommandLine{{"remittance", "RIR1", "@", "1", "CS", "--yes", "--nsf", "--program-folder",
                     "@programs"},
                    1, "emctool remittance: "},
        // receiver-sim: what it takes is played in the session tests.
        CommandLine{{"receiver-sim", "--scenario", "nonsense"}, 2, ""},
        CommandLine{{"receiver-sim", "--busy", "x"}, 2, ""},
        CommandLine{{"receiver-sim", "--speed", "0"}, 2, ""},
        CommandLine{{"receiver-sim", "--id"}, 2, ""},
        CommandLine{{"receiver-sim", "extra"}, 2, ""},
        CommandLine{{"no-such-command"}, 2, "unknown command"}));

// Links "a" and "b" point at each other, so any path through "a" can never be resolved.
// init-practice must report this with exit 1 and must not be ended by a signal.
TEST(InitPracticeEdgeTest, ALoopOfLinksIsRefusedWithoutAnAbort) {
  const std::string tool = testing::EmctoolPath();
  if (tool.empty()) GTEST_SKIP() << "emctool is not built";
  testing::ScratchFolder folder;
  // std::filesystem::create_symlink(target, link) makes "a" a link to "b". Neither link has a
  // target yet.
  fs::create_symlink(folder.path() / "b", folder.path() / "a");
  // Now "b" points back to "a", which closes the loop.
  fs::create_symlink(folder.path() / "a", folder.path() / "b");
  const testing::ToolResult result = testing::RunTool(
      tool, {"init-practice", (folder.path() / "a" / "practice").string()}, {},
      folder.path() / "out.txt");
  // Only the standard output file is passed here, and it is what the failure messages print.
  EXPECT_EQ(result.signal, 0) << result.output;
  EXPECT_EQ(result.exit_code, 1) << result.output;
}

// startup given an existing folder that is not a practice must fail with exit 1 and leave that
// folder untouched.
TEST(StartupEdgeTest, AFolderWithoutADictionaryGetsNothingMadeInIt) {
  const std::string tool = testing::EmctoolPath();
  if (tool.empty()) GTEST_SKIP() << "emctool is not built";
  testing::ScratchFolder folder;
  const fs::path empty = folder.path() / "not-a-practice";
  // The folder exists but is empty, so any file startup created in it would make the is_empty
  // check fail.
  fs::create_directories(empty);
  const testing::ToolResult result = testing::RunTool(
      tool, {"startup", "RIR1", empty.string(), "--registry", folder.Sub("registry.ini")}, {},
      folder.path() / "out.txt");
  EXPECT_EQ(result.exit_code, 1) << result.output;
  // The folder is still empty after the run, so the failed startup wrote nothing into it.
  EXPECT_TRUE(fs::is_empty(empty));
}

}  // namespace
}  // namespace emc::tools
