// The ambulance segments of loop 2300, to StageB: CR1 (the transport) and
// CRC with code category "07" (the certification).
//
// They come from the case's ambulance record, a row of the practice's own
// custom case data (tblCustomData, open only when the practice has the
// table) whose "Transportation" is set. A case without one may carry them
// in its "@CR1" note, whose layout is fixed by character positions counted
// from the tag:
//
//   1-4   "@CR1"
//   6-8   patient weight (pounds)
//   10    ambulance transport code
//   12    ambulance transport reason code
//   14-17 transport distance (miles)
//   19-   purpose of the round trip "*" purpose of the stretcher "~"
//         the certification elements (e.g. "Y*01*04") "^" origin "*" destination
//
// Characters 5, 9, 11, 13 and 18 are free separators. Origin and
// destination are not sent: the claim file's version has no element for
// them in CR1.

#pragma once

#include "x12_837/claim_notes.h"
#include "x12_837/loop_context.h"

namespace emc::x12 {

// CR1, from the ambulance record or else from the "@CR1" note.
void WriteAmbulanceTransport(LoopContext& context, const TaggedNotes& notes);

// CRC*07, from the ambulance record's ten condition flags or else from the
// "@CR1" note.
void WriteAmbulanceCertification(LoopContext& context, const TaggedNotes& notes);

}  // namespace emc::x12
