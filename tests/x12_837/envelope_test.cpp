/*
 * Checks the X12 envelope writers (ISA/IEA, GS/GE, ST/SE, BHT and REF*87) by running them against
 * a TANSIFile in the test folder and reading back the written ANSI.XMT. WriteInterchange calls the
 * writers in the order the file needs: ISA once; then, for each transaction set, GS, ST, BHT and
 * REF*87; then loop segments spread over the main file and three staging files, which are copied
 * back before SE and GE; and IEA last. Segments splits the result by header label so tests can
 * pick out single segments. The stepping clock makes each timestamp show which writer read it.
 */
#include "x12_837/envelope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/x12_837/x12_test_folder.h"
#include "x12_837/value_format.h"

namespace emc::x12 {
namespace {

// A clock that moves one second on with every reading, so that each
// segment shows which reading it took.
class SteppingClock : public base::Clock {
 public:
  base::DateTime Now() override {
    base::DateTime t;
    t.date = base::Date{2024, 3, 7};
    t.hour = 14;
    t.minute = 5;
    // The post-increment makes the first reading second 10, the second 11 and the third 12, so ISA
    // shows 1405 while GS and BHT show 140511 and 140512.
    t.second = 10 + readings_++;
    return t;
  }
  int readings() const { return readings_; }

 private:
  int readings_ = 0;
};

// Filename id 7 and submission number "12" give interchange control number 712, which the groups
// then use as their prefix (7121 for the first group).
ReceiverEnvelopeData SmallReceiver() {
  ReceiverEnvelopeData r;
  r.filename_id = 7;
  r.unique_submission_number = "12";
  r.interchange_sender_id = "SUBMITTER01";
  r.interchange_receiver_id = "RECEIVER02";
  r.application_sender_code = "Sender1";
  r.application_receiver_code = "RCV";
  r.transmission_mode = "Production";
  return r;
}

class EnvelopeTest : public X12FolderTest {
 protected:
  // The working file's lines after writing an interchange of `sets`
  // transaction sets, each with `segments_in_loops` segments between
  // REF*87 and SE spread over the staging files.
  std::string WriteInterchange(const ReceiverEnvelopeData& receiver, int sets,
                               int segments_in_loops) {
    TANSIFile file(folder_);
    file.OpenMainFile();
    file.Clear();
    WriteISA(file, receiver, clock_);
    for (int set = 0; set < sets; ++set) {
      WriteGS(file, receiver, clock_);
      WriteST(file);
      WriteBHT(file, clock_);
      WriteREF87(file);
      file.OpenStages();
      // Segments go round-robin over the four targets. With 10 segments, n = 0, 4, 8 go to the
      // main file, 1, 5, 9 to StageA, 2, 6 to StageB and 3, 7 to StageC.
      const Target targets[] = {Target::MainFile, Target::StageA, Target::StageB, Target::StageC};
      for (int n = 0; n < segments_in_loops; ++n) {
        file.WriteSegment(targets[n % 4], LoopLabel("2400", "CH1"), "X" + std::to_string(n));
      }
      // The stages are copied back in A, B, C order before SE, so SE's count must include segments
      // written to every staging file.
      file.CopyStage(Target::StageA);
      file.CopyStage(Target::StageB);
      file.CopyStage(Target::StageC);
      file.CloseStages();
      WriteSE(file);
      WriteGE(file);
      // Clear runs between sets, and each later set's SE still counts only its own segments (SE*6
      // with two loop segments).
      file.Clear();
    }
    WriteIEA(file);
    file.Close();
    return testing::ReadFile(folder_ / "ANSI.XMT");
  }

  // The lines of the working file that begin with the header label `name`,
  // without the label and the line end.
  static std::vector<std::string> Segments(const std::string& content, const std::string& name) {
    std::vector<std::string> out;
    // Per the byte-for-byte expectation, a label is the name padded to twenty characters and
    // followed by a form feed.
    const std::string label = HeaderLabel(name);
    std::size_t pos = 0;
    while ((pos = content.find(label, pos)) != std::string::npos) {
      const std::size_t start = pos + label.size();
      const std::size_t end = content.find("\r\n", start);
      out.push_back(content.substr(start, end - start));
      // The search resumes at the line end. If the last line lacks CRLF, end is npos, substr takes
      // the rest of the text, and the next find from npos ends the loop.
      pos = end;
    }
    return out;
  }

  SteppingClock clock_;
};

TEST_F(EnvelopeTest, OneTransactionSetByteForByte) {
  const std::string content = WriteInterchange(SmallReceiver(), 1, 0);
  // ISA13 and IEA02 share 000000712; GS06, BHT03 and GE02 share 7121; and SE*4 counts ST, BHT, REF
  // and SE.
  EXPECT_EQ(content,
            "Control Hdr         \f"
            "ISA*00*          *00*          *ZZ*SUBMITTER01    *ZZ*RECEIVER02     "
            "*240307*1405*U*00401*000000712*1*P*:\r\n"
            "Group Hdr           \fGS*HC*Sender1*RCV*20240307*140511*7121*X*004010X098A1\r\n"
            "Trn Set Hdr         \fST*837*000000001\r\n"
            "Hier Hdr            \fBHT*0019*00*7121*20240307*140512*CH\r\n"
            "Trans Hdr           \fREF*87*004010X098A1\r\n"
            "Trn Set Ftr         \fSE*4*000000001\r\n"
            "Group Ftr           \fGE*1*7121\r\n"
            "Control Ftr         \fIEA*1*000000712\r\n");
  EXPECT_EQ(clock_.readings(), 3);  // one reading each for ISA, GS and BHT
}

TEST_F(EnvelopeTest, SegmentCountSpansTheStagingFiles) {
  const std::string content = WriteInterchange(SmallReceiver(), 1, 10);
  // ST, BHT, REF, ten loop segments in four files, SE.
  EXPECT_EQ(Segments(content, "Trn Set Ftr"), std::vector<std::string>{"SE*14*000000001"});
}

TEST_F(EnvelopeTest, ThreeBillingProvidersMakeThreeGroupsInOneInterchange) {
  const std::string content = WriteInterchange(SmallReceiver(), 3, 2);
  EXPECT_EQ(Segments(content, "Control Hdr").size(), 1u);
  const auto gs = Segments(content, "Group Hdr");
  ASSERT_EQ(gs.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    // A group control number is the interchange number 712 followed by the one-based set number:
    // 7121, 7122, 7123.
    const std::string group = "712" + std::to_string(n + 1);
    EXPECT_EQ(ElementAt(gs[n], 6), group);
    EXPECT_EQ(ElementAt(Segments(content, "Hier Hdr")[n], 3), group);
    EXPECT_EQ(Segments(content, "Group Ftr")[n], "GE*1*" + group);
    EXPECT_EQ(Segments(content, "Trn Set Hdr")[n], "ST*837*00000000" + std::to_string(n + 1));
    EXPECT_EQ(Segments(content, "Trn Set Ftr")[n], "SE*6*00000000" + std::to_string(n + 1));
  }
  EXPECT_EQ(Segments(content, "Control Ftr"), std::vector<std::string>{"IEA*3*000000712"});
}

TEST_F(EnvelopeTest, InterchangeControlNumber) {
  struct Case {
    std::int64_t filename_id;
    std::string unique;
    std::string isa13;
  };
  // ISA13 is the filename id followed by the submission number, zero-padded to nine digits. An
  // empty or "0" submission number adds nothing. 999 and "99999" make 99999999, which pads to
  // 099999999.
  const std::vector<Case> cases = {
      {7, "12", "000000712"},
      {7, "", "000000007"},
      {7, "0", "000000007"},
      {999, "", "000000999"},
      {999, "99999", "099999999"},
  };
  for (const auto& c : cases) {
    ReceiverEnvelopeData r = SmallReceiver();
    r.filename_id = c.filename_id;
    r.unique_submission_number = c.unique;
    const std::string content = WriteInterchange(r, 1, 0);
    EXPECT_EQ(ElementAt(Segments(content, "Control Hdr")[0], 13), c.isa13);
    EXPECT_EQ(ElementAt(Segments(content, "Control Ftr")[0], 2), c.isa13);
  }
}

TEST_F(EnvelopeTest, TestModeIndicator) {
  // Only "test" in any letter case gives T. Everything else, including the empty string and
  // "Testing", gives P.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Test", "T"}, {"test", "T"}, {"TEST", "T"}, {"", "P"}, {"Production", "P"}, {"Testing", "P"},
  };
  for (const auto& [mode, isa15] : cases) {
    ReceiverEnvelopeData r = SmallReceiver();
    r.transmission_mode = mode;
    EXPECT_EQ(ElementAt(Segments(WriteInterchange(r, 1, 0), "Control Hdr")[0], 15), isa15) << mode;
  }
}

TEST_F(EnvelopeTest, ShortApplicationCodesAreTwoBlanks) {
  // Codes shorter than two characters become two blanks, while a fifteen-character code passes
  // through unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "  "}, {"A", "  "}, {"AB", "AB"}, {"abcdefghijklmno", "abcdefghijklmno"},
  };
  for (const auto& [code, gs02] : cases) {
    ReceiverEnvelopeData r = SmallReceiver();
    r.application_sender_code = code;
    r.application_receiver_code = code;
    const std::string gs = Segments(WriteInterchange(r, 1, 0), "Group Hdr")[0];
    EXPECT_EQ(ElementAt(gs, 2), gs02) << code;
    EXPECT_EQ(ElementAt(gs, 3), gs02) << code;
  }
}

TEST_F(EnvelopeTest, MissingInterchangeIdsAreFifteenBlanks) {
  ReceiverEnvelopeData r = SmallReceiver();
  r.interchange_sender_id = "";
  r.interchange_receiver_id = "";
  const std::string isa = Segments(WriteInterchange(r, 1, 0), "Control Hdr")[0];
  EXPECT_EQ(ElementAt(isa, 6), std::string(15, ' '));
  EXPECT_EQ(ElementAt(isa, 8), std::string(15, ' '));
  EXPECT_EQ(isa.size(), 105u);  // the fixed length of an ISA segment
}

TEST_F(EnvelopeTest, EnvelopeCountsOnlyTheTransactionSetSegments) {
  TANSIFile file(folder_);
  file.OpenMainFile();
  const ReceiverEnvelopeData r = SmallReceiver();
  WriteISA(file, r, clock_);
  WriteGS(file, r, clock_);
  // ISA and GS lie outside the transaction set, so the segment count stays 0 even though GS has
  // already raised the group count to 1.
  EXPECT_EQ(file.SegmentCount, 0);
  EXPECT_EQ(file.GroupCount, 1);
  WriteST(file);
  WriteBHT(file, clock_);
  WriteREF87(file);
  EXPECT_EQ(file.SegmentCount, 3);
  EXPECT_EQ(file.SetNumberInInterchange, 1);
  WriteSE(file);
  EXPECT_EQ(file.SegmentCount, 4);
  WriteGE(file);
  WriteIEA(file);
  // GE and IEA leave the count at 4, since it covers ST through SE only.
  EXPECT_EQ(file.SegmentCount, 4);
  EXPECT_EQ(file.InterchangeControlNumber, 712);
  EXPECT_EQ(file.GroupControlPrefix, "712");
}

}  // namespace
}  // namespace emc::x12
