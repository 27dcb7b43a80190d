#include "x12_837/claim_file_conversion.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <system_error>

#include "tests/support/file_text.h"
#include "tests/x12_837/x12_test_folder.h"
#include "x12_837/ansi_file.h"

namespace emc::x12 {
namespace {

using ConversionTest = X12FolderTest;

const std::string kWorking =
    "Control Hdr         \fISA*00*x*:\r\n"
    "Loop2010BA Smith1 \fNM1*IL*1*Smith*John\r\n"
    "Loop2300   Smith1 \fCLM*Smith1*125.5**11::1\r\n"
    "Control Ftr         \fIEA*1*000000712\r\n";

TEST(MatchFileText, UpperCasesEveryLineAndKeepsTheLabels) {
  EXPECT_EQ(MatchFileText(kWorking),
            "CONTROL HDR         \fISA*00*X*:\r\n"
            "LOOP2010BA SMITH1 \fNM1*IL*1*SMITH*JOHN\r\n"
            "LOOP2300   SMITH1 \fCLM*SMITH1*125.5**11::1\r\n"
            "CONTROL FTR         \fIEA*1*000000712\r\n");
}

TEST(MatchFileText, LineEnds) {
  EXPECT_EQ(MatchFileText(""), "");
  EXPECT_EQ(MatchFileText("a\r\nb"), "A\r\nB\r\n");  // the last line gets its end
  EXPECT_EQ(MatchFileText("a\nb\n"), "A\r\nB\r\n");
  EXPECT_EQ(MatchFileText("\r\n"), "\r\n");
}

TEST(SendFileText, LabelsGoAndEachSegmentEndsWithTilde) {
  EXPECT_EQ(SendFileText(MatchFileText(kWorking)),
            "ISA*00*X*:~NM1*IL*1*SMITH*JOHN~CLM*SMITH1*125.5**11::1~IEA*1*000000712~");
}

TEST(SendFileText, TheWorkingFileGivesTheSameResult) {
  EXPECT_EQ(SendFileText(kWorking), SendFileText(MatchFileText(kWorking)));
}

TEST(SendFileText, LineWithoutFormFeedGivesNothing) {
  EXPECT_EQ(SendFileText("no label here\r\nLBL\fST*837~X\r\n"), "ST*837~X~");
}

TEST(SendFileText, TextAfterTheFormFeedIsKeptExactly) {
  // A second form feed in a line is text; blanks are kept.
  EXPECT_EQ(SendFileText("A\fN3* a \fb \r\n"), "N3* A \fB ~");
  EXPECT_EQ(SendFileText(""), "");
}

TEST_F(ConversionTest, WritesMatchAndSendFiles) {
  testing::WriteFile(folder_ / "ANSI.XMT", kWorking);
  WriteMatchFile(folder_ / "ANSI.XMT", folder_ / "712.TCH");
  WriteSendFile(folder_ / "712.TCH", folder_ / "RIR1.XMT");
  EXPECT_EQ(testing::ReadFile(folder_ / "712.TCH"), MatchFileText(kWorking));
  EXPECT_EQ(testing::ReadFile(folder_ / "RIR1.XMT"),
            "ISA*00*X*:~NM1*IL*1*SMITH*JOHN~CLM*SMITH1*125.5**11::1~IEA*1*000000712~");
  EXPECT_EQ(Listing(), "712.TCH ANSI.XMT RIR1.XMT");  // no temporary file left
}

TEST_F(ConversionTest, ConvertsAFileTheClaimFileObjectWrote) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  file.OpenStages();
  file.WriteUncountedSegment(Target::MainFile, HeaderLabel("Control Hdr"), "ISA*00");
  file.WriteUnterminated(Target::MainFile, LoopLabel("2300", "ch1"), "CLM*ch1*");
  file.WriteSegment(Target::StageA, "", "**11::1*y");
  file.WriteSegment(Target::StageC, LoopLabel("2400", "ch1"), "LX*1");
  file.WriteUnterminated(Target::MainFile, "", "40");
  file.CopyStage(Target::StageA);
  file.CopyStage(Target::StageB);
  file.CopyStage(Target::StageC);
  file.CloseStages();
  file.Close();
  WriteMatchFile(file.MainFilePath(), folder_ / "7.TCH");
  WriteSendFile(folder_ / "7.TCH", folder_ / "RIR1.XMT");
  EXPECT_EQ(testing::ReadFile(folder_ / "7.TCH"),
            "CONTROL HDR         \fISA*00\r\n"
            "LOOP2300   CH1 \fCLM*CH1*40**11::1*Y\r\n"
            "LOOP2400   CH1 \fLX*1\r\n");
  EXPECT_EQ(testing::ReadFile(folder_ / "RIR1.XMT"), "ISA*00~CLM*CH1*40**11::1*Y~LX*1~");
}

TEST_F(ConversionTest, ReplacesAnEarlierFileOfTheSameName) {
  testing::WriteFile(folder_ / "ANSI.XMT", kWorking);
  testing::WriteFile(folder_ / "712.TCH", "an older run's match file, much longer than this one will be ...");
  WriteMatchFile(folder_ / "ANSI.XMT", folder_ / "712.TCH");
  EXPECT_EQ(testing::ReadFile(folder_ / "712.TCH"), MatchFileText(kWorking));
}

TEST_F(ConversionTest, MissingWorkingFileIsAnErrorAndWritesNothing) {
  try {
    WriteMatchFile(folder_ / "ANSI.XMT", folder_ / "712.TCH");
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(e.what()).find("ANSI.XMT"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Listing(), "");
}

TEST_F(ConversionTest, FailedWriteKeepsTheOldFileWholeAndLeavesNoTemporary) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only folder";
  testing::WriteFile(folder_ / "RIR1.XMT", "previous file to send~");
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_exec);
  EXPECT_THROW(WriteFileAtomically(folder_ / "RIR1.XMT", "new content~"), std::system_error);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  EXPECT_EQ(testing::ReadFile(folder_ / "RIR1.XMT"), "previous file to send~");
  EXPECT_EQ(Listing(), "RIR1.XMT");
}

TEST_F(ConversionTest, WriteThatFailsMidwayLeavesTheFinalNameUntouched) {
  // A file size limit makes the write of the temporary file fail part-way,
  // as a full disk would.
  testing::WriteFile(folder_ / "RIR1.XMT", "previous file to send~");
  const std::string big(1 << 20, 'X');
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  bool threw = false;
  try {
    WriteFileAtomically(folder_ / "RIR1.XMT", big);
  } catch (const std::system_error& e) {
    threw = true;
    EXPECT_EQ(e.code(), std::errc::file_too_large);
  }
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(threw);
  EXPECT_EQ(testing::ReadFile(folder_ / "RIR1.XMT"), "previous file to send~");
  EXPECT_EQ(Listing(), "RIR1.XMT");
}

}  // namespace
}  // namespace emc::x12
