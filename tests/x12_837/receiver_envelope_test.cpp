// The envelope values read from a receiver record of a real table.

#include <gtest/gtest.h>

#include "practice_db/catalogue.h"
#include "engine/engine.h"
#include "practice_db/run_number.h"
#include "tests/support/scratch_folder.h"
#include "x12_837/envelope.h"

namespace emc::x12 {
namespace {

// Each test starts from an empty scratch folder. It connects a local database there, creates the
// "qzecr" table from its definition in the practice catalogue, and opens receivers_ on it. The
// connection needs its path and server type before Connect, and the table must exist before Open.
class ReceiverEnvelopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_.SetPath(folder_.str());
    connection_.SetServerTypes(db::kServerLocal);
    connection_.Connect();
    connection_.CreateTable(*db::FindPracticeTable("qzecr"));
    receivers_.SetTableName("qzecr");
    receivers_.Open();
  }

  // Members are built in the order they are declared and destroyed in reverse, so the table is
  // destroyed before the connection it holds.
  emc::testing::ScratchFolder folder_;
  db::Connection connection_;
  // Built with a reference to connection_, which is why connection_ has to be declared above it.
  db::Table receivers_{connection_};
};

TEST_F(ReceiverEnvelopeTest, ReadsTheFieldsOfTheCurrentRecord) {
  receivers_.Append();
  receivers_.FieldByName("Code").SetString("RIR1");
  receivers_.FieldByName("Filename ID").SetInteger(7);
  receivers_.FieldByName("Unique_Submission_Number").SetInteger(12);
  receivers_.FieldByName("Interchange_SenderID").SetString("SUBMITTER01");
  receivers_.FieldByName("Interchange_ReceiverID").SetString("RECEIVER02");
  receivers_.FieldByName("Application_Sender_Code").SetString("Sender1");
  receivers_.FieldByName("Application_Receiver_Code").SetString("RCV");
  receivers_.FieldByName("Transmission Mode").SetString("Test");
  receivers_.Post();

  // After Post the table is still on the record just appended, and that is the record
  // ReadReceiverEnvelope reads.
  const ReceiverEnvelopeData data = ReadReceiverEnvelope(receivers_);
  EXPECT_EQ(data.filename_id, 7);
  // The number is stored as the integer 12 but comes back as the text "12".
  EXPECT_EQ(data.unique_submission_number, "12");
  EXPECT_EQ(data.interchange_sender_id, "SUBMITTER01");
  EXPECT_EQ(data.interchange_receiver_id, "RECEIVER02");
  EXPECT_EQ(data.application_sender_code, "Sender1");
  EXPECT_EQ(data.application_receiver_code, "RCV");
  EXPECT_EQ(data.transmission_mode, "Test");
  // The run file number joins the filename id and the submission number: 7 and "12" give "712".
  EXPECT_EQ(db::RunFileNumber(data.filename_id, data.unique_submission_number), "712");
}

TEST_F(ReceiverEnvelopeTest, EmptyFieldsReadAsEmpty) {
  receivers_.Append();
  receivers_.FieldByName("Code").SetString("RIR1");
  receivers_.FieldByName("Filename ID").SetInteger(999);
  receivers_.Post();

  const ReceiverEnvelopeData data = ReadReceiverEnvelope(receivers_);
  EXPECT_EQ(data.filename_id, 999);
  // A field that was never set reads as an empty string rather than failing.
  EXPECT_EQ(data.unique_submission_number, "");
  EXPECT_EQ(data.interchange_sender_id, "");
  EXPECT_EQ(data.transmission_mode, "");
  // With an empty submission number only the filename id is left, so 999 gives "999".
  EXPECT_EQ(db::RunFileNumber(data.filename_id, data.unique_submission_number), "999");
}

}  // namespace
}  // namespace emc::x12
