#include "x12_837/ambulance_segments.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_text.h"
#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

// The fields a practice's custom case data must have to hold ambulance
// records.
constexpr std::array<std::string_view, 19> kAmbulanceFields = {
    "Transportation", "HospAdmit",          "TransType",     "Hemorragh",
    "TransToFor",     "Emergency",          "PurposeOfTrip", "Shock",
    "MilesTraveled",  "Restraints",         "PatientWeight", "BedConfinedBefore",
    "MedNecessary",   "BedConfinedAfter",   "Services",      "Stretcher",
    "OriginInfo",     "PurposeOfStretcher", "DestinInfo"};

// The certification conditions: the record's flag, where the record value
// keeps it, and the condition code.
struct Condition {
  std::string_view flag;
  bool AmbulanceRecord::*set;
  std::string_view code;
};
constexpr std::array<Condition, 10> kConditions = {{
    {"HospAdmit", &AmbulanceRecord::admitted, "01"},
    {"BedConfinedBefore", &AmbulanceRecord::bed_confined_before, "02"},
    {"BedConfinedAfter", &AmbulanceRecord::bed_confined_after, "03"},
    {"Stretcher", &AmbulanceRecord::stretcher, "04"},
    {"Shock", &AmbulanceRecord::shock, "05"},
    {"Emergency", &AmbulanceRecord::emergency, "06"},
    {"Restraints", &AmbulanceRecord::restraints, "07"},
    {"Hemorragh", &AmbulanceRecord::haemorrhage, "08"},
    {"MedNecessary", &AmbulanceRecord::medically_necessary, "09"},
    {"Services", &AmbulanceRecord::services, "60"},
}};

constexpr std::size_t kCodesPerSegment = 5;     // CRC03 to CRC07
constexpr std::size_t kDescriptionLength = 80;  // CR109, CR110
constexpr std::size_t kDescriptionStart = 18;   // the note's character 19, counted from 0

// Stands tblCustomData on the case's ambulance record. The table is the
// practice's own: it may be keyed by the case number alone or by the chart
// and case numbers, so the key follows the table's index.
bool FindAmbulanceRecord(db::TdmOrvaneCurrent& dm) {
  db::Table& custom = dm.tblCustomData;
  if (!custom.active()) return false;
  for (std::string_view field : kAmbulanceFields) {
    if (!custom.HasField(field)) return false;
  }
  std::vector<db::Value> key;
  for (const std::string& field : custom.IndexFields()) {
    if (base::EqualsIgnoringCase(field, "Chart Number")) {
      key.emplace_back(FieldText(dm.tblCase, "Chart Number"));
    } else if (base::EqualsIgnoringCase(field, "Case Number")) {
      key.emplace_back(dm.tblCase.FieldByName("Case Number").AsInteger());
    } else {
      break;
    }
  }
  return !key.empty() && custom.FindKey(key) && custom.FieldByName("Transportation").AsBoolean();
}

// Characters `from` to `to` of a note, counted from 1 as its layout counts
// them; fewer at the note's end, "" beyond it.
std::string Chars(std::string_view note, std::size_t from, std::size_t to) {
  return TextPart(note, from - 1, to - from + 1);
}

// A typed value of the note, note-cleaned and without its blanks around.
std::string NoteValue(std::string_view typed) { return TrimBlanks(CleanReserved(typed)); }

// CR1 from its values; CR101, the weight's unit, goes with the weight.
void WriteTransport(TANSIFile& file, std::string_view chart, const std::string& weight,
                    const std::string& code, const std::string& reason, const std::string& miles,
                    const std::string& trip, const std::string& stretcher) {
  std::string cr1 = BeginSegment("CR1");
  AddElement(cr1, weight.empty() ? "" : "LB");
  AddElement(cr1, weight);
  AddElement(cr1, code);
  AddElement(cr1, reason);
  AddElement(cr1, "DH");
  AddElement(cr1, miles);
  AddElement(cr1, "");  // CR107 and CR108, the addresses, are not used
  AddElement(cr1, "");
  AddElement(cr1, TextPart(trip, 0, kDescriptionLength));
  AddLastElement(cr1, TextPart(stretcher, 0, kDescriptionLength));
  file.WriteSegment(Target::StageB, LoopLabel("2300", chart), StripTrailingDelimiters(cr1));
}

void WriteCertification(TANSIFile& file, std::string_view chart, const std::string& elements) {
  file.WriteSegment(Target::StageB, LoopLabel("2300", chart), "CRC*07*" + elements);
}

// The descriptions part of the "@CR1" note, from its character 19 on.
std::string NoteDescriptions(std::string_view note) {
  return TextPart(note, kDescriptionStart, std::string_view::npos);
}

void WriteTransportFromRecord(TANSIFile& file, std::string_view chart,
                              const AmbulanceRecord& record) {
  WriteTransport(file, chart, CleanAlphaNumeric(record.patient_weight),
                 CleanAlphaNumeric(record.transport_code),
                 CleanAlphaNumeric(record.transport_reason), CleanAlphaNumeric(record.miles),
                 CleanAlphaNumeric(record.trip_purpose),
                 CleanAlphaNumeric(record.stretcher_purpose));
}

// The round trip purpose ends at the first "*", the stretcher purpose at
// the "~" behind it. Only a "*" before the "~" (or a "*" in a note
// without "~") divides them, so that neither description takes in the
// certification codes or the note's fixed fields.
void WriteTransportFromNote(TANSIFile& file, std::string_view chart, std::string_view note) {
  const std::string descriptions = NoteDescriptions(note);
  const std::size_t star = descriptions.find('*');
  const std::size_t tilde = descriptions.find('~');
  const bool divided = star != std::string::npos && (tilde == std::string::npos || star < tilde);
  const std::string trip = divided ? descriptions.substr(0, star) : std::string();
  const std::string stretcher = divided && tilde != std::string::npos
                                    ? descriptions.substr(star + 1, tilde - star - 1)
                                    : std::string();
  WriteTransport(file, chart, NoteValue(Chars(note, 6, 8)), NoteValue(Chars(note, 10, 10)),
                 NoteValue(Chars(note, 12, 12)), NoteValue(Chars(note, 14, 17)), NoteValue(trip),
                 NoteValue(stretcher));
}

// The flags that are set and those that are not each give a list of codes;
// the shorter list is sent ("Y": these apply, "N": these do not; a tie
// sends "N"). When every flag says the same, the one list that has codes
// is sent. A segment holds five codes, so ten go in two segments.
void WriteCertificationFromRecord(TANSIFile& file, std::string_view chart,
                                  const AmbulanceRecord& record) {
  std::vector<std::string_view> yes;
  std::vector<std::string_view> no;
  for (const Condition& condition : kConditions) {
    (record.*condition.set ? yes : no).push_back(condition.code);
  }
  const bool send_yes = !yes.empty() && (no.empty() || yes.size() < no.size());
  const std::vector<std::string_view>& codes = send_yes ? yes : no;
  for (std::size_t first = 0; first < codes.size(); first += kCodesPerSegment) {
    std::string elements = send_yes ? "Y" : "N";
    for (std::size_t i = first; i < codes.size() && i < first + kCodesPerSegment; ++i) {
      elements += kElementSeparator;
      elements += codes[i];
    }
    WriteCertification(file, chart, elements);
  }
}

// The elements typed between the note's "~" and "^", each note-cleaned.
void WriteCertificationFromNote(TANSIFile& file, std::string_view chart, std::string_view note) {
  const std::string descriptions = NoteDescriptions(note);
  const std::size_t tilde = descriptions.find('~');
  const std::size_t caret = descriptions.find('^');
  if (tilde == std::string::npos || caret == std::string::npos || caret < tilde) return;
  const std::string typed = descriptions.substr(tilde + 1, caret - tilde - 1);
  std::string elements;
  std::size_t start = 0;
  while (true) {
    const std::size_t star = typed.find('*', start);
    if (start > 0) elements += kElementSeparator;
    elements += NoteValue(typed.substr(start, star == std::string::npos ? star : star - start));
    if (star == std::string::npos) break;
    start = star + 1;
  }
  elements = StripTrailingDelimiters(elements);
  if (!elements.empty()) WriteCertification(file, chart, elements);
}

}  // namespace

std::optional<AmbulanceRecord> ReadAmbulanceRecord(db::TdmOrvaneCurrent& practice) {
  if (!FindAmbulanceRecord(practice)) return std::nullopt;
  db::Table& custom = practice.tblCustomData;
  AmbulanceRecord record{
      FieldText(custom, "PatientWeight"), FieldText(custom, "TransType"),
      FieldText(custom, "TransToFor"),    FieldText(custom, "MilesTraveled"),
      FieldText(custom, "PurposeOfTrip"), FieldText(custom, "PurposeOfStretcher"),
  };
  for (const Condition& condition : kConditions) {
    record.*condition.set = ReadsTrue(custom, condition.flag);
  }
  return record;
}

void WriteAmbulanceTransport(TANSIFile& file, std::string_view chart,
                             const std::optional<AmbulanceRecord>& record,
                             const TaggedNotes& notes) {
  if (record) {
    WriteTransportFromRecord(file, chart, *record);
    return;
  }
  const std::string note = notes.Find(kAmbulanceTag);
  if (!note.empty()) WriteTransportFromNote(file, chart, note);
}

void WriteAmbulanceCertification(TANSIFile& file, std::string_view chart,
                                 const std::optional<AmbulanceRecord>& record,
                                 const TaggedNotes& notes) {
  if (record) {
    WriteCertificationFromRecord(file, chart, *record);
    return;
  }
  const std::string note = notes.Find(kAmbulanceTag);
  if (!note.empty()) WriteCertificationFromNote(file, chart, note);
}

}  // namespace emc::x12
