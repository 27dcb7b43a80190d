// The acknowledgements of an upload: the 997 that accepts each functional
// group and each transaction set in it, and the TA1 that accepts the
// interchange alone.
//
// The 997s stand in one group (GS01 "FA"), one 997 per acknowledged group:
// AK1 names the group (GS06), an AK2 and AK5 per transaction set (ST02)
// and AK9 counts the sets. The submitter's acknowledgement report finds
// its match file by these numbers, so they are the upload's as sent.

#pragma once

#include "tools/x12_returns/interchange_writer.h"
#include "tools/x12_returns/uploaded_claim_file.h"

namespace emc::tools {

// The FA group with one 997 per group of `upload`.
void WriteFunctionalAcks(InterchangeWriter& writer, const GroupHeader& group,
                         const UploadedInterchange& upload);

// TA1: the upload's control number, date and time, accepted, no note.
void WriteInterchangeAck(InterchangeWriter& writer, const UploadedInterchange& upload);

}  // namespace emc::tools
