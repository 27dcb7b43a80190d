/*
 * Tests the writer of the claim file ANSI.XMT: how labels are built, how each segment becomes one
 * label, text and CRLF line, and which writes add to the segment counter. During a claim, segments
 * can also go to three staging files, ANSI1.TMP to ANSI3.TMP. CopyStage appends a staging file to
 * the main file, so the order of the copies, not the order of the writes, decides where the lines
 * land. The tests also cover what remains on disk after Close, Discard, an exception or a failed
 * write, and which errors name the file.
 */
#include "x12_837/ansi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "tests/support/file_text.h"
#include "tests/x12_837/x12_test_folder.h"

namespace emc::x12 {
namespace {

using AnsiFileTest = X12FolderTest;

// --- Labels -----------------------------------------------------------------

TEST(Labels, HeaderLabelIsTwentyCharactersAndFormFeed) {
  // The name is padded with blanks to 20 characters: "Control Hdr" is 11 characters plus 9 blanks,
  // and then the form feed.
  EXPECT_EQ(HeaderLabel("Control Hdr"), "Control Hdr         \f");
  EXPECT_EQ(HeaderLabel("Loop2010AA").size(), 21u);
  EXPECT_EQ(HeaderLabel(""), std::string(20, ' ') + "\f");
  // Names longer than 20 characters are cut to their first 20 characters, so the label is always
  // 21 characters long.
  EXPECT_EQ(HeaderLabel("A name longer than twenty"), "A name longer than t\f");
}

// LoopLabel pads "Loop" plus the loop name to 11 characters, then adds the chart number, one blank
// and a form feed.
TEST(Labels, PatientLabel) {
  // "Loop2400   " (11 characters), the chart number, a blank, a form feed.
  EXPECT_EQ(LoopLabel("2400", "ABCD"), "Loop2400   ABCD \f");
  EXPECT_EQ(LoopLabel("2400", "ABCD").size(), 17u);
  // "Loop2010BA" is already 10 characters, so one blank brings it to 11.
  EXPECT_EQ(LoopLabel("2010BA", "SMITH001"), "Loop2010BA SMITH001 \f");
  // With an empty chart number, the 11-character prefix is followed directly by the trailing blank
  // and the form feed.
  EXPECT_EQ(LoopLabel("2310A", ""), "Loop2310A   \f");
  // The chart number keeps its case; control characters would end the label.
  EXPECT_EQ(LoopLabel("2300", "ab\fc"), "Loop2300   ab c \f");
}

// --- Lines ------------------------------------------------------------------

TEST_F(AnsiFileTest, LineIsLabelTextCrLf) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  // Each segment is written as label, text and CRLF, with nothing between the form feed and the
  // segment text.
  file.WriteSegment(Target::MainFile, HeaderLabel("Trn Set Hdr"), "ST*837*000000001");
  file.WriteSegment(Target::MainFile, LoopLabel("2000B", "Smith1"), "HL*2*1*22*0");
  file.Close();
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"),
            "Trn Set Hdr         \fST*837*000000001\r\n"
            "Loop2000B  Smith1 \fHL*2*1*22*0\r\n");
}

TEST_F(AnsiFileTest, LongLinesAreNeverCut) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  // (A segment of no known element sizes, so nothing of it is cut.)
  const std::string text = "ZZ1*ADD*" + std::string(600, 'X');
  file.WriteSegment(Target::MainFile, LoopLabel("2300", "C1"), text);
  file.WriteSegment(Target::MainFile, LoopLabel("2300", "C1"), "DTP*472*D8*20240101");
  file.Close();
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"), LoopLabel("2300", "C1") + text + "\r\n" +
                                                LoopLabel("2300", "C1") +
                                                "DTP*472*D8*20240101\r\n");
}

TEST_F(AnsiFileTest, LineBreaksTildesAndControlCharactersInTextBecomeBlanks) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  // An empty label adds no prefix; the CR and LF each become a blank, and so do the tilde, form
  // feed and tab.
  file.WriteSegment(Target::MainFile, "", "NTE*ADD*line one\r\nline~two\fthree\tend");
  file.Close();
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"), "NTE*ADD*line one  line two three end\r\n");
}

TEST_F(AnsiFileTest, UnterminatedPiecesJoinTheNextLine) {
  // CLM is written in two pieces around CLM02.
  TANSIFile file(folder_);
  file.OpenMainFile();
  file.OpenStages();
  // WriteUnterminated leaves the line open, so the next piece written to the main file continues
  // it.
  file.WriteUnterminated(Target::MainFile, LoopLabel("2300", "C1"), "CLM*C1*");
  file.WriteSegment(Target::StageA, "", "**11::1*Y*A*Y*B");
  file.WriteUnterminated(Target::MainFile, "", "125.5");
  // Stage A's line starts with "**" and is copied right after "125.5", which closes the CLM line
  // with its CRLF.
  file.CopyStage(Target::StageA);
  file.CloseStages();
  file.Close();
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"), "Loop2300   C1 \fCLM*C1*125.5**11::1*Y*A*Y*B\r\n");
  // Three writes went into this one line, yet together they add only one to SegmentCount.
  EXPECT_EQ(file.SegmentCount, 1);  // CLM counts once
}

// --- Counters ---------------------------------------------------------------

TEST_F(AnsiFileTest, CountsOnlyCountedSegments) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  file.OpenStages();
  // GS is written but not counted; ST and the four stage writes make the count of 5.
  file.WriteUncountedSegment(Target::MainFile, HeaderLabel("Group Hdr"), "GS*HC");
  file.WriteSegment(Target::MainFile, HeaderLabel("Trn Set Hdr"), "ST*837*000000001");
  file.WriteSegment(Target::StageA, "", "a");
  file.WriteSegment(Target::StageB, "", "b");
  file.WriteSegment(Target::StageC, "", "c");
  file.WriteSegment(Target::StageC, "", "c");
  // Stage writes are counted when they are written, although nothing has been copied into the main
  // file yet.
  EXPECT_EQ(file.SegmentCount, 5);
}

// Clear zeroes the counters of one transaction set and all claim money fields, and it keeps the
// group and interchange numbering for the next set.
TEST(Counters, ClearResetsTheSetAndKeepsTheInterchange) {
  TANSIFile file(std::filesystem::temp_directory_path());
  file.ClaimLineCount = 3;
  file.LineNumber = 3;
  file.HLCount = 4;
  file.SegmentCount = 40;
  file.GroupCount = 2;
  file.SetNumberInInterchange = 2;
  file.InterchangeControlNumber = 712;
  file.GroupControlPrefix = "712";
  base::Cents* const money[] = {&file.ClaimTotalCharge,     &file.ClaimPatientPaid,
                           &file.ClaimPurchasedCost,   &file.ClaimPurchasedAmount,
                           &file.ClaimPrimaryPaid,     &file.ClaimAllowed,
                           &file.ClaimDeductible,      &file.ClaimCopay,
                           &file.ClaimAdjustment};
  // Any value other than zero will do here; the checks after Clear only ask whether the amount is
  // zero.
  for (base::Cents* m : money) *m = base::Cents(1250);

  file.Clear();

  EXPECT_EQ(file.ClaimLineCount, 0);
  EXPECT_EQ(file.LineNumber, 0);
  EXPECT_EQ(file.HLCount, 0);
  EXPECT_EQ(file.SegmentCount, 0);
  for (base::Cents* m : money) EXPECT_TRUE(m->IsZero());
  EXPECT_EQ(file.GroupCount, 2);
  EXPECT_EQ(file.SetNumberInInterchange, 2);
  EXPECT_EQ(file.InterchangeControlNumber, 712);
  EXPECT_EQ(file.GroupControlPrefix, "712");
}

TEST(Counters, InitialValues) {
  TANSIFile file(std::filesystem::temp_directory_path());
  EXPECT_FALSE(file.Halted);
  // -1 means that no claim has been started yet.
  EXPECT_EQ(file.CurrentClaimNumber, -1);
  EXPECT_EQ(file.GroupCount, 0);
  EXPECT_EQ(file.SetNumberInInterchange, 0);
  // Both states start as the text "NotFound".
  EXPECT_EQ(file.ReferringProviderState, "NotFound");
  EXPECT_EQ(file.RemittanceState, "NotFound");
}

// --- Staging ----------------------------------------------------------------

TEST_F(AnsiFileTest, StagesAreJoinedInTheOrderOfTheClaimEnd) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  // For each claim the stages are opened anew and filled in the order C, B, A, but they are copied
  // in the order A, B, C.
  for (int claim = 1; claim <= 2; ++claim) {
    const std::string n = std::to_string(claim);
    file.OpenStages();
    file.WriteSegment(Target::StageC, "", "C" + n);
    file.WriteSegment(Target::StageB, "", "B" + n);
    file.WriteSegment(Target::StageA, "", "A" + n);
    file.WriteSegment(Target::MainFile, "", "M" + n);
    file.CopyStage(Target::StageA);
    file.WriteSegment(Target::MainFile, "", "AMT" + n);
    file.CopyStage(Target::StageB);
    file.WriteSegment(Target::MainFile, "", "CAS" + n);
    file.CopyStage(Target::StageC);
    file.CloseStages();
  }
  file.Close();
  // Each claim's staging files start empty: nothing of claim 1 repeats.
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"),
            "M1\r\nA1\r\nAMT1\r\nB1\r\nCAS1\r\nC1\r\n"
            "M2\r\nA2\r\nAMT2\r\nB2\r\nCAS2\r\nC2\r\n");
}

// 5000 lines of about 40 characters each make a stage far larger than one read, so the copy must
// go on until the stage is used up.
TEST_F(AnsiFileTest, StageLargerThanItsBufferIsCopiedWhole) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  file.OpenStages();
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string text = "SV1*HC:99213*" + std::to_string(i) + "*UN*1";
    file.WriteSegment(Target::StageC, LoopLabel("2400", "CH1"), text);
    expected += LoopLabel("2400", "CH1") + text + "\r\n";
  }
  file.CopyStage(Target::StageC);
  file.CloseStages();
  file.Close();
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"), expected);
}

TEST_F(AnsiFileTest, LargeClaimLeavesNothingBehindForTheNextClaim) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  file.OpenStages();
  const std::string big(1000, 'B');
  // About 200 KB go into stage B, and then the stages are closed without a copy; none of it may
  // reach the main file or the next claim's stage.
  for (int i = 0; i < 200; ++i) file.WriteSegment(Target::StageB, "", big);
  file.CloseStages();
  file.OpenStages();
  file.WriteSegment(Target::StageB, "", "small");
  file.CopyStage(Target::StageB);
  file.CloseStages();
  file.Close();
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"), "small\r\n");
}

// --- Keeping and discarding -------------------------------------------------

TEST_F(AnsiFileTest, CloseKeepsTheWorkingFileOnly) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  file.OpenStages();
  // While the stages are open, the folder holds the main file and the three .TMP files.
  EXPECT_EQ(Listing(), "ANSI.XMT ANSI1.TMP ANSI2.TMP ANSI3.TMP");
  file.CloseStages();
  file.Close();
  // Close deletes the staging files and keeps only ANSI.XMT.
  EXPECT_EQ(Listing(), "ANSI.XMT");
}

TEST_F(AnsiFileTest, DiscardLeavesNoFile) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  file.OpenStages();
  file.WriteSegment(Target::MainFile, "", "ST*837*000000001");
  file.WriteSegment(Target::StageB, "", "REF*X");
  // The run is marked as halted before Discard, and Discard removes the main file together with
  // the stages.
  file.Halted = true;
  file.Discard();
  EXPECT_EQ(Listing(), "");
}

TEST_F(AnsiFileTest, OpeningReplacesAnEarlierWorkingFile) {
  testing::WriteFile(folder_ / "ANSI.XMT", "old content\r\n");
  TANSIFile file(folder_);
  // Opening truncates an existing ANSI.XMT instead of appending to it.
  file.OpenMainFile();
  file.WriteSegment(Target::MainFile, "", "NEW");
  file.Close();
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"), "NEW\r\n");
}

TEST_F(AnsiFileTest, DiscardErasesAnEarlierWorkingFileToo) {
  testing::WriteFile(folder_ / "ANSI.XMT", "old content\r\n");
  TANSIFile file(folder_);
  // Discard erases an ANSI.XMT that is already there, even when this object never opened it.
  file.Discard();
  EXPECT_EQ(Listing(), "");
}

TEST_F(AnsiFileTest, RunEndedByAnExceptionLeavesNoFile) {
  try {
    TANSIFile file(folder_);
    file.OpenMainFile();
    file.OpenStages();
    file.WriteSegment(Target::StageA, "", "DTP*431*D8*20240101");
    // The file is neither closed nor discarded, so its destructor running during stack unwinding
    // must remove everything it created.
    throw std::runtime_error("Could not find Diagnosis 1 information");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Listing(), "");
}

TEST_F(AnsiFileTest, ObjectThatNeverOpenedLeavesAnEarlierFileAlone) {
  testing::WriteFile(folder_ / "ANSI.XMT", "built earlier\r\n");
  { TANSIFile file(folder_); }
  EXPECT_EQ(testing::ReadFile(folder_ / "ANSI.XMT"), "built earlier\r\n");
}

// --- Errors -----------------------------------------------------------------

TEST_F(AnsiFileTest, MissingFolderIsAnErrorNamingTheFile) {
  TANSIFile file(folder_ / "missing");
  try {
    file.OpenMainFile();
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find("ANSI.XMT"), std::string::npos) << e.what();
    // The error names the file in its message and carries the system error code of the failed
    // open.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
}

TEST_F(AnsiFileTest, WritingToAStageThatIsNotOpenIsAnError) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  // Writing to a stage before OpenStages throws; it does not fail silently.
  EXPECT_THROW(file.WriteSegment(Target::StageB, "", "X"), std::system_error);
}

TEST_F(AnsiFileTest, FullDiskIsAnErrorAndLeavesNoFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // A working file that is a link to a device refusing every write.
  std::filesystem::create_symlink("/dev/full", folder_ / "ANSI.XMT");
  TANSIFile full(folder_);
  full.OpenMainFile();
  full.WriteSegment(Target::MainFile, "", "ST*837*000000001");
  // The write is only reported when Close flushes; it throws and also removes the working file.
  EXPECT_THROW(full.Close(), std::system_error);
  // symlink_status checks the link itself, so this shows that the link was removed, not just that
  // its target is missing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder_ / "ANSI.XMT")));
}

}  // namespace
}  // namespace emc::x12
