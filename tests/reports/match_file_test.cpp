// Which match file a received number names, and what the reports read of
// its lines.

#include "reports/match_file.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

using testing::ScratchFolder;
using testing::WriteWholeFile;

// A match file of `groups` groups of one set of two segments each, as the
// claim run writes it for run `run`.
std::string MatchFileText(const std::string& run, int groups) {
  const auto header = [](const std::string& name, const std::string& segment) {
    return name + std::string(20 - name.size(), ' ') + "\f" + segment + "\r\n";
  };
  std::string text = header("CONTROL HDR", testing::IsaSegment());
  for (int g = 1; g <= groups; ++g) {
    const std::string number = run + std::to_string(g);
    text += header("GROUP HDR", "GS*HC*S*R*20090408*1230*" + number + "*X*004010X098A1");
    text += header("TRN SET HDR", "ST*837*" + std::to_string(g));
    text += "LOOP2300   P" + std::to_string(g) + " \fCLM*P" + std::to_string(g) + "*10\r\n";
    text += header("TRN SET FTR", "SE*3*" + std::to_string(g));
    text += header("GROUP FTR", "GE*1*" + number);
  }
  return text + header("CONTROL FTR", "IEA*1*1");
}

TEST(MatchFileTest, OnlyANumberNamesAMatchFile) {
  ScratchFolder emc;
  WriteWholeFile(emc.path() / "12.TCH", MatchFileText("12", 1));
  std::filesystem::create_directory(emc.path() / "sub");
  WriteWholeFile(emc.path() / "sub" / "1.TCH", MatchFileText("1", 1));
  EXPECT_TRUE(MatchFile::OpenNumbered(emc.path(), "12"));
  for (const char* number : {"", "13", "12 ", "../12", "sub/1", "1a", "-12", "/tmp/12"}) {
    EXPECT_FALSE(MatchFile::OpenNumbered(emc.path(), number)) << number;
  }
}

// A group control number is the run's number and the group's: run 2's
// tenth group is "210", which must not be taken for run 21's group 0. (Were
// both to hold a group of that number, the longer run number, the later
// run, would win.)
TEST(MatchFileTest, FindByGroupWorksForTenAndMoreGroups) {
  ScratchFolder emc;
  WriteWholeFile(emc.path() / "2.TCH", MatchFileText("2", 10));
  WriteWholeFile(emc.path() / "21.TCH", MatchFileText("21", 1));
  struct Case {
    const char* group;
    const char* file;  // "" none
    int ordinal;
  };
  for (const Case& c : {Case{"21", "2.TCH", 1}, Case{"29", "2.TCH", 9}, Case{"210", "2.TCH", 10},
                        Case{"211", "21.TCH", 1}, Case{"212", "", 0}, Case{"3", "", 0},
                        Case{"2x1", "", 0}, Case{"", "", 0}}) {
    std::optional<MatchFile> file = MatchFile::FindByGroup(emc.path(), c.group);
    ASSERT_EQ(file.has_value(), *c.file != '\0') << c.group;
    if (!file) continue;
    EXPECT_EQ(file->path().filename(), c.file) << c.group;
    EXPECT_EQ(file->GroupOrdinal(c.group), c.ordinal) << c.group;
  }
}

TEST(MatchFileTest, LinesAreReadForwardAndRewound) {
  ScratchFolder emc;
  WriteWholeFile(emc.path() / "2.TCH", MatchFileText("2", 11));
  std::optional<MatchFile> file = MatchFile::OpenNumbered(emc.path(), "2");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->FindNth("GS", 10), 2 + 9 * 5);
  EXPECT_EQ(file->FindNth("ST", 2), 8);
  EXPECT_EQ(file->FindNth("GS", 12), 0);

  const std::optional<MatchLine> claim = file->LineAt(4);
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->loop, "2300   ");
  EXPECT_EQ(claim->chart, "P1");  // shorter than eight characters
  EXPECT_EQ(claim->segment, "CLM*P1*10");
  const std::optional<MatchLine> header = file->LineAt(2);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->chart, "");
  EXPECT_TRUE(header->segment.starts_with("GS*HC*"));
  EXPECT_EQ(file->current_line(), 2);
  EXPECT_FALSE(file->LineAt(1000));
  EXPECT_FALSE(file->LineAt(0));
  ASSERT_TRUE(file->LineAt(4));
  EXPECT_EQ(file->LineAt(4)->chart, "P1");
}

}  // namespace
}  // namespace emc::reports
