// Reading the envelope values from the receiver record. Kept apart from the
// envelope writers so that they, and their tests, need no table engine.

#include "engine/engine.h"
#include "x12_837/envelope.h"

namespace emc::x12 {

ReceiverEnvelopeData ReadReceiverEnvelope(db::DataSet& receiver) {
  ReceiverEnvelopeData data;
  data.filename_id = receiver.FieldByName("Filename ID").AsInteger();
  data.unique_submission_number = receiver.FieldByName("Unique_Submission_Number").AsString();
  data.interchange_sender_id = receiver.FieldByName("Interchange_SenderID").AsString();
  data.interchange_receiver_id = receiver.FieldByName("Interchange_ReceiverID").AsString();
  data.application_sender_code = receiver.FieldByName("Application_Sender_Code").AsString();
  data.application_receiver_code = receiver.FieldByName("Application_Receiver_Code").AsString();
  data.transmission_mode = receiver.FieldByName("Transmission Mode").AsString();
  return data;
}

}  // namespace emc::x12
