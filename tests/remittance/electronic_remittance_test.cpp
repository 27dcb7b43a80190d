// "Electronic R&emittance" with stand-in remittance programs: small scripts
// in a scratch program folder that write down the arguments they were
// started with, so the tests see what the real programs would be given.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/posix_program_runner.h"
#include "base/scripted_ui.h"
#include "remittance/electronic_remittance.h"
#include "tests/support/scratch_folder.h"

namespace emc::remittance {
namespace {

namespace fs = std::filesystem;
using base::Answer;

// The first question. It is asked only when both programs are present.
constexpr char kChooseAnsi[] =
    "Both NSF Remittance and ANSI Remittance are installed.  Would you like to use ANSI "
    "Remittance?";
constexpr char kDownload[] = "Download New Electronic Remittance Files?";

// When the file cannot be opened, the stream yields no characters and the result is "".
// ArgumentsOf relies on this for a program that never ran.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ElectronicRemittanceTest : public ::testing::Test {
 protected:
  // A stand-in that writes its arguments, one a line, to `<name>.args`
  // beside itself.
  std::string PutProgram(const std::string& name) {
    const fs::path path = folder_.path() / name;
    // The script writes "$@" one argument per line into "$0.args". owner_all makes it executable.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  // The arguments `program` was started with, one a line; "" when it did
  // not run.
  std::string ArgumentsOf(const std::string& program) const { return ReadFile(program + ".args"); }

  // The fields are in positional order: ANSI path, NSF path, practice argument, "VALUE 3", server,
  // then the ERA folder. The expectations show ANSI receiving the ERA folder third and NSF
  // receiving "VALUE 3".
  RemittanceEnvironment Environment(const std::string& ansi, const std::string& nsf,
                                    const std::string& server = "") {
    return RemittanceEnvironment{ui,        programs,        ansi, nsf, "/data/practice",
                                 "VALUE 3", server, "/files/RIR1/ERA"};
  }

  // Records the order of the hooks in events. download_session returns whether the session asks
  // the program to end.
  RemittanceHooks RecordingHooks(bool session_ends_program = false) {
    RemittanceHooks hooks;
    hooks.download_session = [this, session_ends_program] {
      events.push_back("download");
      return session_ends_program;
    };
    hooks.hide_main_window = [this] { events.push_back("hide"); };
    hooks.show_main_window = [this] { events.push_back("show"); };
    return hooks;
  }

  // Also requires every message to be a Yes/No/Cancel confirmation.
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const base::ScriptedUserInterface::Message& m : ui.messages()) {
      EXPECT_EQ(m.kind, base::MessageKind::kConfirmation);
      EXPECT_EQ(m.buttons, base::Buttons::kYesNoCancel);
      asked.push_back(m.text);
    }
    return asked;
  }

  testing::ScratchFolder folder_;
  base::ScriptedUserInterface ui;
  base::PosixProgramRunner programs;
  std::vector<std::string> events;
};

// Each iteration uses different file names, so the .args files from one case are not read in the
// next. Yes picks ANSI and No picks NSF. The following No to the download still starts the chosen
// program, with downloaded false.
TEST_F(ElectronicRemittanceTest, BothProgramsAskWhichAndRunTheChosenOne) {
  struct Case {
    Answer choice;
    bool ansi_runs;
  } cases[] = {{Answer::kYes, true}, {Answer::kNo, false}};
  for (const Case& c : cases) {
    ElectronicRemittanceTest::ui = {};
    const std::string ansi = PutProgram(c.ansi_runs ? "RUVA12.EXE" : "ruva12.exe");
    const std::string nsf = PutProgram(c.ansi_runs ? "QZERN.EXE" : "qzern.exe");
    ui.QueueAnswer(c.choice);
    ui.QueueAnswer(Answer::kNo);
    const RemittanceOutcome outcome = ElectronicRemittance(Environment(ansi, nsf), {});
    EXPECT_EQ(Questions(), (std::vector<std::string>{kChooseAnsi, kDownload}));
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.downloaded);
    if (c.ansi_runs) {
      EXPECT_EQ(ArgumentsOf(ansi), "/data/practice\nNOT\n/files/RIR1/ERA\n");
      EXPECT_EQ(ArgumentsOf(nsf), "");
    } else {
      EXPECT_EQ(ArgumentsOf(nsf), "/data/practice\nNOT\nVALUE 3\n");
      EXPECT_EQ(ArgumentsOf(ansi), "");
    }
  }
}

// No picks NSF and Yes runs the download session first, followed by hide, the program and show.
// The show hook checks that the .args file exists, proving the program had finished before the
// window returned.
TEST_F(ElectronicRemittanceTest, NsfChosenRunsAfterTheDownload) {
  const std::string ansi = PutProgram("RUVA12.EXE");
  const std::string nsf = PutProgram("QZERN.EXE");
  ui.QueueAnswer(Answer::kNo);
  ui.QueueAnswer(Answer::kYes);
  RemittanceHooks hooks = RecordingHooks();
  hooks.show_main_window = [&] {
    // The program has ended by the time the window comes back.
    events.push_back(ArgumentsOf(nsf).empty() ? "show before the program" : "show");
  };
  const RemittanceOutcome outcome = ElectronicRemittance(Environment(ansi, nsf), hooks);
  EXPECT_EQ(events, (std::vector<std::string>{"download", "hide", "show"}));
  EXPECT_TRUE(outcome.downloaded);
  EXPECT_EQ(outcome.command, (std::vector<std::string>{nsf, "/data/practice", "NOT", "VALUE 3"}));
}

// With one program, only the download question is asked. A name without ".EXE" is still used.
TEST_F(ElectronicRemittanceTest, OneProgramIsUsedWithoutAskingWhich) {
  const std::string ansi = PutProgram("ruva12");
  ui.QueueAnswer(Answer::kNo);
  const RemittanceOutcome outcome = ElectronicRemittance(Environment(ansi, ""), RecordingHooks());
  EXPECT_EQ(Questions(), std::vector<std::string>{kDownload});
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "show"}));
  EXPECT_EQ(ArgumentsOf(ansi), "/data/practice\nNOT\n/files/RIR1/ERA\n");
  EXPECT_TRUE(outcome.started);
}

// Cancel at either question runs no program, calls no hook and leaves the command empty.
TEST_F(ElectronicRemittanceTest, CancelEndsTheCommandAtEitherQuestion) {
  const std::string ansi = PutProgram("RUVA12.EXE");
  const std::string nsf = PutProgram("QZERN.EXE");
  struct Case {
    std::vector<Answer> answers;
    std::size_t questions;
  } cases[] = {{{Answer::kCancel}, 1}, {{Answer::kYes, Answer::kCancel}, 2}};
  for (const Case& c : cases) {
    ui = {};
    events.clear();
    for (Answer answer : c.answers) ui.QueueAnswer(answer);
    const RemittanceOutcome outcome = ElectronicRemittance(Environment(ansi, nsf), RecordingHooks());
    EXPECT_EQ(ui.messages().size(), c.questions);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(outcome.command.empty());
    EXPECT_EQ(ArgumentsOf(ansi) + ArgumentsOf(nsf), "");
  }
}

TEST_F(ElectronicRemittanceTest, WithoutAProgramNothingIsAskedOrRun) {
  const RemittanceOutcome outcome = ElectronicRemittance(Environment("", ""), RecordingHooks());
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(outcome.command.empty());
}

// The second argument is "CS" only for a server of exactly "CS". Any other case, a trailing space
// or an empty server gives "NOT".
TEST_F(ElectronicRemittanceTest, OnlyAFourthArgumentOfExactlyCsPassesCs) {
  const std::string nsf = PutProgram("QZERN.EXE");
  struct Case {
    const char* server;
    const char* kind;
  } cases[] = {{"CS", "CS"}, {"cs", "NOT"}, {"Cs", "NOT"}, {"", "NOT"}, {"CS ", "NOT"}};
  for (const Case& c : cases) {
    ui.SetAnswerYesToEverything(true);
    ElectronicRemittance(Environment("", nsf, c.server), {});
    EXPECT_EQ(ArgumentsOf(nsf), std::string("/data/practice\n") + c.kind + "\nVALUE 3\n")
        << c.server;
  }
}

// Spaces, semicolons, $( ) and quotes all reach the program unchanged, one argument each. No
// "pwned" file appears in the working directory.
TEST_F(ElectronicRemittanceTest, ArgumentsReachTheProgramWholeWithoutAShell) {
  const std::string ansi = PutProgram("RUVA12.EXE");
  ui.QueueAnswer(Answer::kNo);
  RemittanceEnvironment env = Environment(ansi, "");
  env.practice_argument = "/data/my practice; rm -rf x";
  env.era_folder = "/files/$(touch pwned)/\"ERA\"";
  ElectronicRemittance(env, {});
  EXPECT_EQ(ArgumentsOf(ansi),
            "/data/my practice; rm -rf x\nNOT\n/files/$(touch pwned)/\"ERA\"\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

// A file without execute permission fails to start. No message is shown beyond the download
// question, and the window is still hidden and shown.
TEST_F(ElectronicRemittanceTest, AProgramThatCannotStartIsPassedOverSilently) {
  const fs::path broken = folder_.path() / "RUVA12.EXE";
  std::ofstream(broken) << "not a program";
  fs::permissions(broken, fs::perms::owner_read | fs::perms::owner_write);
  ui.QueueAnswer(Answer::kNo);
  const RemittanceOutcome outcome =
      ElectronicRemittance(Environment(broken.string(), ""), RecordingHooks());
  EXPECT_FALSE(outcome.started);
  EXPECT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "show"}));
}

// The session's request to end is kept in the outcome, but only after the program has run.
TEST_F(ElectronicRemittanceTest, TheProgramRunsBeforeASessionsRequestToEndIsKept) {
  const std::string ansi = PutProgram("RUVA12.EXE");
  ui.QueueAnswer(Answer::kYes);
  const RemittanceOutcome outcome =
      ElectronicRemittance(Environment(ansi, ""), RecordingHooks(/*session_ends_program=*/true));
  EXPECT_TRUE(outcome.end_program);
  EXPECT_TRUE(outcome.started);
  EXPECT_NE(ArgumentsOf(ansi), "");
}

// With a null download_session, Yes downloads nothing and the program still starts.
TEST_F(ElectronicRemittanceTest, WithoutASessionYesDownloadsNothing) {
  const std::string ansi = PutProgram("RUVA12.EXE");
  ui.QueueAnswer(Answer::kYes);
  RemittanceHooks hooks = RecordingHooks();
  hooks.download_session = nullptr;
  const RemittanceOutcome outcome = ElectronicRemittance(Environment(ansi, ""), hooks);
  EXPECT_FALSE(outcome.downloaded);
  EXPECT_TRUE(outcome.started);
}

}  // namespace
}  // namespace emc::remittance
