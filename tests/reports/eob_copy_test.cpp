#include "reports/eob_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/received_x12_files.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

namespace fs = std::filesystem;

class EobCopyTest : public ::testing::Test {
 protected:
  EobCopyTest() { fs::create_directories(Eob()); }
  fs::path Eob() const { return folder_.path() / "EOB"; }
  testing::ScratchFolder folder_;
};

TEST_F(EobCopyTest, TheFiledFileAndItsCopyReadAlikeNormalised) {
  const fs::path era = folder_.path() / "33951.ERA";
  testing::WriteWholeFile(era, testing::IsaSegment({'|', '^'}) + "\\GS|HP|A^B\\IEA|1|1\\");
  EXPECT_TRUE(MakeEobCopy(era, Eob()));
  EXPECT_EQ(testing::ReadLines(Eob() / "33951.EOB"),
            (std::vector<std::string>{testing::IsaSegment() + "~", "GS*HP*A:B~", "IEA*1*1~"}));
  EXPECT_EQ(testing::ReadWholeFile(era), testing::ReadWholeFile(Eob() / "33951.EOB"));
}

TEST_F(EobCopyTest, ACopyAndAFileThatIsNotX12AreLeftAlone) {
  struct Case {
    const char* name;
    std::string text;
  };
  for (const Case& c : {Case{"33951.eob", testing::IsaSegment({'|', '^'}) + "\\IEA|1|1\\"},
                        Case{"letter.ERA", "Dear doctor,\n"}}) {
    const fs::path file = folder_.path() / c.name;
    testing::WriteWholeFile(file, c.text);
    EXPECT_FALSE(MakeEobCopy(file, Eob())) << c.name;
    EXPECT_EQ(testing::ReadWholeFile(file), c.text);
  }
  EXPECT_TRUE(fs::is_empty(Eob()));
}

}  // namespace
}  // namespace emc::reports
