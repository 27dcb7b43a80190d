// The POSIX versions of the platform interfaces.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/file_lookup.h"
#include "base/posix_program_runner.h"
#include "base/system_clock.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace emc::base {
namespace {

TEST(PosixProgramRunnerTest, RunsWithArgumentsAndWaitsForTheEnd) {
  testing::ScratchFolder folder;
  const std::string out = folder.Sub("out.txt");
  PosixProgramRunner runner;
  // The argument with blanks and a quote reaches the program as one word:
  // no shell reads it.
  ASSERT_TRUE(runner.RunAndWait({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh",
                                 "it's one; word", out}));
  EXPECT_EQ(testing::ReadFile(out), "it's one; word");
}

TEST(PosixProgramRunnerTest, RunsTheProgramInANewProcessGroup) {
  testing::ScratchFolder folder;
  const std::string out = folder.Sub("ids.txt");
  PosixProgramRunner runner;
  ASSERT_TRUE(runner.RunAndWait(
      {"/bin/sh", "-c", "echo $$ $(cut -d' ' -f5 /proc/$$/stat) > \"$1\"", "sh", out}));
  std::istringstream ids(testing::ReadFile(out));
  long pid = 0, group = 0;
  ids >> pid >> group;
  EXPECT_NE(pid, 0);
  EXPECT_EQ(pid, group);
}

TEST(PosixProgramRunnerTest, ReportsAProgramThatCannotStart) {
  PosixProgramRunner runner;
  EXPECT_FALSE(runner.RunAndWait({"/nonexistent/program"}));
  EXPECT_FALSE(runner.RunAndWait({}));
}

TEST(FileLookupTest, FindsAFileWhateverItsLetterCase) {
  testing::ScratchFolder folder;
  std::ofstream(folder.Sub("ruva12.exe")) << "";
  const auto found = FindFileAnyCase(folder.path(), "RUVA12.EXE");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->filename(), "ruva12.exe");
  EXPECT_FALSE(FindFileAnyCase(folder.path(), "QZERN.EXE").has_value());
  EXPECT_FALSE(FindFileAnyCase(folder.Sub("missing"), "RUVA12.EXE").has_value());
}

TEST(FileLookupTest, AFolderOfThatNameIsNoFile) {
  testing::ScratchFolder folder;
  std::filesystem::create_directory(folder.Sub("QZERN.EXE"));
  EXPECT_FALSE(FindFileAnyCase(folder.path(), "qzern.exe").has_value());
}

TEST(SystemClockTest, GivesAValidLocalDateTime) {
  SystemClock clock;
  const DateTime now = clock.Now();
  EXPECT_GE(now.date.year, 2024);
  EXPECT_TRUE(Date::IsValid(now.date.year, now.date.month, now.date.day));
  EXPECT_LT(now.hour, 24);
  EXPECT_LT(now.millisecond, 1000);
}

}  // namespace
}  // namespace emc::base
