#include "reports/filed_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

TEST(FiledNames, NumbersAreNeverPadded) {
  EXPECT_EQ(NumberedPath("/r/EMC/ANSI", 3, ".RPT"), "/r/EMC/ANSI3.RPT");
  EXPECT_EQ(NumberedPath("/r/EMC/ANSIView", 12, ".TMP"), "/r/EMC/ANSIView12.TMP");
  struct Case {
    base::DateTime now;
    const char* stem;
  };
  for (const Case& c : {Case{{{2026, 1, 1}, 0, 0}, "100"}, Case{{{2026, 2, 2}, 9, 5}, "3395"},
                        Case{{{2026, 12, 31}, 23, 59}, "3652359"},
                        Case{{{2024, 12, 31}, 10, 0}, "366100"}}) {
    EXPECT_EQ(DatedStem(c.now), c.stem) << c.stem;
  }
}

TEST(FiledNames, ADatedNameThatExistsTakesTheNextFreeNumber) {
  testing::ScratchFolder folder;
  EXPECT_EQ(FreeDatedPath(folder.path(), "277", "3395", 1, ".RPT"), folder.path() / "27733951.RPT");
  testing::WriteWholeFile(folder.path() / "27733951.RPT", "");
  testing::WriteWholeFile(folder.path() / "27733952.RPT", "");
  EXPECT_EQ(FreeDatedPath(folder.path(), "277", "3395", 1, ".RPT"), folder.path() / "27733953.RPT");
  EXPECT_EQ(FreeDatedPath(folder.path(), "", "3395", 2, ".ERA"), folder.path() / "33952.ERA");
}

TEST(FiledNames, AReceivedNameKeepsItsLastComponentOnly) {
  struct Case {
    const char* received;
    const char* stored;
  };
  for (const Case& c : {Case{"report.txt", "report.txt"}, Case{"../../etc/passwd", "passwd"},
                        Case{"C:\\Windows\\win.ini", "win.ini"}, Case{"/abs/path.pdf", "path.pdf"},
                        Case{"dir/", ""}, Case{"..", ""}, Case{"a/..", ""}, Case{".", ""},
                        Case{"", ""}}) {
    EXPECT_EQ(StoredNameOf(c.received), c.stored) << c.received;
  }
}

}  // namespace
}  // namespace emc::reports
