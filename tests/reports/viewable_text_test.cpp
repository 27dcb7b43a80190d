// What the program's own viewer shows of a file: text as it is with "\n"
// line ends, and X12 a segment a line, whatever separators and line breaks
// the sender used.

#include "reports/viewable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "tests/support/received_x12.h"
#include "tests/support/scratch_folder.h"

namespace emc::reports {
namespace {

TEST(ViewableTextTest, TextAndX12AsAPersonReadsThem) {
  const std::string isa = testing::IsaSegment();
  const std::string isa_bang = testing::IsaSegment({.element = '|', .component = '^'});
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"text", "Dear doctor,\r\nthe claims\rare here.\n", "Dear doctor,\nthe claims\nare here.\n"},
      {"empty", "", ""},
      {"one line of X12", isa + "~GS*FA~ST*997*1~", isa + "~\nGS*FA~\nST*997*1~\n"},
      {"a segment a line already", isa + "~\r\nGS*FA~\r\nST*997*1~\r\n",
       isa + "~\nGS*FA~\nST*997*1~\n"},
      {"other terminator and a byte-order mark", "\xEF\xBB\xBF" + isa_bang + "!GS|FA!SE|1!",
       isa_bang + "!\nGS|FA!\nSE|1!\n"},
      {"lines without terminators", isa + "~\nGS*FA\nST*997*1\n", isa + "~\nGS*FA\nST*997*1\n"},
      {"text after the last terminator", isa + "~GS*FA~IEA*1", isa + "~\nGS*FA~\nIEA*1\n"},
      {"the bare ISA line", isa + "\nGS*FA\n", isa + "\nGS*FA\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ViewableText(c.text), c.shown) << c.name;
}

TEST(ViewableTextTest, AFileIsReadAndLeftAsItIs) {
  testing::ScratchFolder folder;
  const auto path = folder.path() / "ANSI1.RPT";
  const std::string received = testing::IsaSegment() + "~GS*FA~";
  testing::WriteWholeFile(path, received);
  EXPECT_EQ(ViewableFileText(path), testing::IsaSegment() + "~\nGS*FA~\n");
  EXPECT_EQ(testing::ReadWholeFile(path), received);
  EXPECT_THROW(ViewableFileText(folder.path() / "missing"), std::system_error);
}

}  // namespace
}  // namespace emc::reports
