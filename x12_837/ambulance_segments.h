// The ambulance segments of loop 2300, to StageB behind the patient label
// of loop 2300: CR1 (the transport) and CRC with code category "07" (the
// certification).
//
// They come from the case's ambulance record, a row of the practice's own
// custom case data (tblCustomData, open only when the practice has the
// table) whose "Transportation" is set, read once into an AmbulanceRecord.
// A case without one may carry them in its "@CR1" note, whose layout is
// fixed by character positions counted from the tag:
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

#include <optional>
#include <string>
#include <string_view>

#include "practice_db/practice_data.h"
#include "x12_837/ansi_file.h"
#include "x12_837/claim_notes.h"

namespace emc::x12 {

// An ambulance record, its fields as stored.
struct AmbulanceRecord {
  std::string patient_weight;     // "PatientWeight", pounds
  std::string transport_code;     // "TransType"
  std::string transport_reason;   // "TransToFor"
  std::string miles;              // "MilesTraveled"
  std::string trip_purpose;       // "PurposeOfTrip"
  std::string stretcher_purpose;  // "PurposeOfStretcher"
  // The certification conditions, each true when its flag reads "True".
  bool admitted = false;             // "HospAdmit"
  bool bed_confined_before = false;  // "BedConfinedBefore"
  bool bed_confined_after = false;   // "BedConfinedAfter"
  bool stretcher = false;            // "Stretcher"
  bool shock = false;                // "Shock"
  bool emergency = false;            // "Emergency"
  bool restraints = false;           // "Restraints"
  bool haemorrhage = false;          // "Hemorragh"
  bool medically_necessary = false;  // "MedNecessary"
  bool services = false;             // "Services"
};

// The ambulance record of the case tblCase stands on; none when the
// practice has no custom case data with the ambulance fields, or the case
// no ambulance record.
std::optional<AmbulanceRecord> ReadAmbulanceRecord(db::TdmOrvaneCurrent& practice);

// CR1, from the ambulance record or else from the "@CR1" note. `chart`:
// the patient's, for the label.
void WriteAmbulanceTransport(TANSIFile& file, std::string_view chart,
                             const std::optional<AmbulanceRecord>& record,
                             const TaggedNotes& notes);

// CRC*07, from the ambulance record's ten condition flags or else from the
// "@CR1" note.
void WriteAmbulanceCertification(TANSIFile& file, std::string_view chart,
                                 const std::optional<AmbulanceRecord>& record,
                                 const TaggedNotes& notes);

}  // namespace emc::x12
