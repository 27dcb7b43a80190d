// The envelope of the claim file: interchange (ISA/IEA), functional group
// (GS/GE), transaction set (ST/SE) with its beginning segment (BHT) and its
// transaction-type reference (REF*87), and the control numbers that tie them
// together.
//
// One claim file holds one interchange, and every billing provider a group
// of its own. A group holds one transaction set, or more when its claims
// are more than a set may hold (kMaxClaimsPerTransactionSet): each set then
// has its own ST, BHT, REF*87, billing provider loops and SE. The builder
// calls:
//
//   WriteISA                                         once, at the start
//   WriteGS                                          per billing provider
//     WriteST, WriteBHT, WriteREF87                  per transaction set
//       ... loops 1000A to 2400 ...
//     WriteSE, then TANSIFile::Clear()               per transaction set
//   WriteGE                                          per billing provider
//   WriteIEA                                         once, at the end
//
// Every writer writes to MainFile behind a header label. ST, BHT, REF*87 and
// SE count in TANSIFile::SegmentCount; ISA, GS, GE and IEA do not.
//
// Control numbers. The prefix is the run's file number (db::RunFileNumber):
// the decimal "Filename ID", followed by the first five characters of
// "Unique_Submission_Number" when these are digits that are not all zero
// ("Filename ID" 7 and 12 give "712"). GS06, GE02 and
// BHT03 are the prefix followed by the group number (BHT03 of the second
// and later sets of a group adds "-" and the set's number in the group,
// "7121-2", so that every set's reference is its own); ISA13 and IEA02 are
// the prefix's value padded to nine digits; ST02 and SE02 are the set's
// number in the interchange, padded to nine digits; GE01 counts the sets
// of the group.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "x12_837/ansi_file.h"

namespace emc::db {
class DataSet;
}

namespace emc::x12 {

// The values of the run's receiver record ("qzecr.adt") that the envelope
// writes.
struct ReceiverEnvelopeData {
  std::int64_t filename_id = 0;          // "Filename ID"
  std::string unique_submission_number;  // "Unique_Submission_Number" as text
  std::string interchange_sender_id;     // "Interchange_SenderID"
  std::string interchange_receiver_id;   // "Interchange_ReceiverID"
  std::string application_sender_code;   // "Application_Sender_Code"
  std::string application_receiver_code; // "Application_Receiver_Code"
  std::string transmission_mode;         // "Transmission Mode"
};

// Reads the envelope values from the current record of a receiver data set
// (`tblEMCReceiverX12`).
ReceiverEnvelopeData ReadReceiverEnvelope(db::DataSet& receiver);

// ISA. Sets GroupControlPrefix and InterchangeControlNumber.
void WriteISA(TANSIFile& file, const ReceiverEnvelopeData& receiver, base::Clock& clock);
// GS. GroupCount + 1; SetsInGroup 0.
void WriteGS(TANSIFile& file, const ReceiverEnvelopeData& receiver, base::Clock& clock);
// ST. SetNumberInInterchange and SetsInGroup + 1.
void WriteST(TANSIFile& file);
void WriteBHT(TANSIFile& file, base::Clock& clock);
void WriteREF87(TANSIFile& file);
// SE; SE01 counts every segment from ST to SE, in whichever file it was
// staged.
void WriteSE(TANSIFile& file);
void WriteGE(TANSIFile& file);
void WriteIEA(TANSIFile& file);

}  // namespace emc::x12
