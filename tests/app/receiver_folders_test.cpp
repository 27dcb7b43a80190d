#include "app/receiver_folders.h"

#include <gtest/gtest.h>

#include "practice_db/practice_paths.h"
#include "tests/support/case_name.h"

namespace emc::app {
namespace {

TEST(ReceiverFoldersTest, FoldersLieUnderTheRootByReceiverCode) {
  const ReceiverFolders folders = ReceiverFoldersUnder("/srv/files", "RIR1");
  EXPECT_EQ(folders.emc, "/srv/files/RIR1/EMC");
  EXPECT_EQ(folders.era, "/srv/files/RIR1/ERA");
  EXPECT_EQ(folders.ern, "/srv/files/RIR1/ERN");
  EXPECT_EQ(folders.eob, "/srv/files/RIR1/EOB");
}

struct FileRootCase {
  const char* name;
  const char* file_path;          // the receiver's "FilePath"
  const char* practice_folder;    // the second command-line argument
  const char* current_practice;   // the registry value, before its rule
  const char* expected_root;
};

class FileRootTest : public ::testing::TestWithParam<FileRootCase> {};

TEST_P(FileRootTest, ChoosesTheRoot) {
  const FileRootCase& c = GetParam();
  EXPECT_EQ(ChooseFileRoot(c.file_path, c.practice_folder, CurrentPracticeFolder(c.current_practice)),
            c.expected_root);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FileRootTest,
    ::testing::Values(
        // A trailing separator of "FilePath" goes: D:\Files\ gives D:\Files\RIR1\EMC.
        FileRootCase{"FilePathWithTrailingSlash", "/srv/files/", "/practice", "", "/srv/files"},
        FileRootCase{"FilePathWithTrailingBackslash", "D:\\Files\\", "/practice", "", "D:\\Files"},
        // Two trailing separators lose only one.
        FileRootCase{"FilePathWithTwoTrailingSlashes", "/srv/files//", "", "", "/srv/files/"},
        FileRootCase{"FilePathWithTwoTrailingBackslashes", "D:\\Files\\\\", "", "", "D:\\Files\\"},
        FileRootCase{"FilePathWinsOverEverything", "/srv/files", "/practice", "/current", "/srv/files"},
        FileRootCase{"PracticeFolderWhenNoFilePath", "", "/practice/", "/current", "/practice"},
        FileRootCase{"PracticeFolderNamingTheDictionary", "", "/practice/qzddf.add", "", "/practice"},
        FileRootCase{"CurrentPracticeWhenBothEmpty", "", "", "/current/", "/current"},
        FileRootCase{"CurrentPracticeNamingTheDictionary", "", "", "/current/qzddf.add", "/current"},
        FileRootCase{"CurrentPracticeNamingTheDictionaryWithTrailingSeparators", "", "",
                     "/current/qzddf.add//", "/current"},
        FileRootCase{"CurrentPracticeWindowsStyle", "", "", "D:\\Orvane\\Data\\qzddf.add\\",
                     "D:\\Orvane\\Data"},
        FileRootCase{"FilePathOfOnlyASeparatorFallsToCurrentPractice", "\\", "/practice",
                     "/current", "/current"},
        FileRootCase{"NothingAtAll", "", "", "", ""},
        FileRootCase{"CurrentPracticeOfOnlySeparators", "", "", "//", ""}),
    testing::ByCaseName());

TEST(ReceiverFoldersTest, EmcFolderOfAFilePathWithTrailingSeparator) {
  EXPECT_EQ(ReceiverFoldersUnder(ChooseFileRoot("/srv/Files/", "", ""), "RIR1").emc,
            "/srv/Files/RIR1/EMC");
  EXPECT_EQ(ReceiverFoldersUnder(ChooseFileRoot("/srv/Files//", "", ""), "RIR1").emc,
            "/srv/Files//RIR1/EMC");
}

TEST(ReceiverFoldersTest, CurrentPracticeLosesOnlyTheFirstDictionaryName) {
  EXPECT_EQ(CurrentPracticeFolder("/a/qzddf.add/b/qzddf.add"), "/a/b/qzddf.add");
  // Only a whole file name counts.
  EXPECT_EQ(CurrentPracticeFolder("/a/xqzddf.add"), "/a/xqzddf.add");
  EXPECT_EQ(CurrentPracticeFolder(""), "");
}

struct DictionaryPathCase {
  const char* argument;
  const char* path;
  const char* folder;
};

TEST(PracticePathsTest, DictionaryPathAndFolderOfThePracticeFolderArgument) {
  const DictionaryPathCase cases[] = {
      {"/data/practice", "/data/practice/qzddf.add", "/data/practice"},
      {"/data/practice/", "/data/practice/qzddf.add", "/data/practice"},
      {"D:\\Data\\", "D:\\Data\\qzddf.add", "D:\\Data"},
      {"/data/practice/qzddf.add", "/data/practice/qzddf.add", "/data/practice"},
      {"/data/practice//", "/data/practice//qzddf.add", "/data/practice/"},
  };
  for (const DictionaryPathCase& c : cases) {
    EXPECT_EQ(db::DictionaryPathFor(c.argument), c.path) << c.argument;
    EXPECT_EQ(db::DictionaryFolderFor(c.argument), c.folder) << c.argument;
  }
}

}  // namespace
}  // namespace emc::app
