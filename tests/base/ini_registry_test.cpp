#include "base/ini_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace emc::base {
namespace {

class IniRegistryTest : public ::testing::Test {
 protected:
  testing::ScratchFolder folder_;
  IniRegistry registry_{folder_.path() / "Orvane" / "registry.ini"};
};

TEST_F(IniRegistryTest, MissingValueReadsEmpty) {
  EXPECT_EQ(registry_.ReadString("Software\\Orvane\\", "Current Practice"), "");
}

TEST_F(IniRegistryTest, WrittenValueReadsBackThroughAnotherObject) {
  registry_.WriteString("Software\\Orvane\\", "Current Practice", "D:\\Orvane\\Data\\qzddf.add");
  IniRegistry other(registry_.file());
  EXPECT_EQ(other.ReadString("Software\\Orvane\\", "Current Practice"),
            "D:\\Orvane\\Data\\qzddf.add");
}

TEST_F(IniRegistryTest, KeysIgnoreOuterBackslashesAndLetterCase) {
  registry_.WriteString("\\Software\\Orvane", "Root Data Path", "/srv/orvane");
  EXPECT_EQ(registry_.ReadString("Software\\Orvane\\", "Root Data Path"), "/srv/orvane");
  EXPECT_EQ(registry_.ReadString("software\\orvane", "ROOT DATA PATH"), "/srv/orvane");
  EXPECT_EQ(registry_.ReadString("Software\\Orvane\\EDI\\", "Root Data Path"), "");
}

TEST_F(IniRegistryTest, OverwritingKeepsOtherValuesAndKeys) {
  registry_.WriteString("Software\\Orvane\\", "Current Practice", "/a");
  registry_.WriteString("Software\\Orvane\\", "Root Data Path", "/b");
  registry_.WriteString("Software\\Orvane\\EDI\\", "Payee 1", "/c");
  registry_.WriteString("Software\\Orvane\\", "Current Practice", "");
  EXPECT_EQ(registry_.ReadString("Software\\Orvane\\", "Current Practice"), "");
  EXPECT_EQ(registry_.ReadString("Software\\Orvane\\", "Root Data Path"), "/b");
  EXPECT_EQ(registry_.ReadString("Software\\Orvane\\EDI\\", "Payee 1"), "/c");
}

TEST_F(IniRegistryTest, ValuesTheFormatCannotHoldPlainSurviveARoundTrip) {
  const std::string awkward[] = {" leading and trailing ", "100%", "two\nlines\r\n",
                                 "a=b", "[section]", ";comment"};
  for (const std::string& value : awkward) {
    registry_.WriteString("Software\\Orvane\\", "Odd = [name]", value);
    EXPECT_EQ(registry_.ReadString("Software\\Orvane\\", "Odd = [name]"), value);
  }
}

TEST_F(IniRegistryTest, FileIsReadableByItsOwnerOnly) {
  registry_.WriteString("Software\\Orvane\\Security\\", "Secure Password", "x");
  struct stat info {};
  ASSERT_EQ(stat(registry_.file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(IniRegistryTest, DefaultLocationFollowsXdgConfigHome) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  std::string restore = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", folder_.str().c_str(), 1);
  EXPECT_EQ(IniRegistry::DefaultLocation(), folder_.path() / "Orvane" / "registry.ini");
  unsetenv("XDG_CONFIG_HOME");
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(IniRegistry::DefaultLocation(),
              std::filesystem::path(home) / ".config" / "Orvane" / "registry.ini");
  }
  if (saved) setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
}

}  // namespace
}  // namespace emc::base
