#include "x12_837/envelope.h"

#include <algorithm>

#include "practice_db/run_number.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

constexpr std::string_view kImplementationGuide = "004010X098A1";
constexpr int kControlNumberWidth = 9;
constexpr int kInterchangeIdWidth = 15;

std::string GroupControlNumber(const TANSIFile& file) {
  return file.GroupControlPrefix + std::to_string(file.GroupCount);
}

// GS02 and GS03 take two to fifteen characters; a shorter code is sent as
// two blanks rather than as an element the receiver rejects.
std::string ApplicationCode(const std::string& code) {
  return code.size() < 2 ? std::string("  ") : code;
}

}  // namespace

void WriteISA(TANSIFile& file, const ReceiverEnvelopeData& receiver, base::Clock& clock) {
  file.GroupControlPrefix =
      db::RunFileNumber(receiver.filename_id, receiver.unique_submission_number);
  file.InterchangeControlNumber = std::stoll(file.GroupControlPrefix);

  const base::DateTime now = clock.Now();
  std::string s = BeginSegment("ISA");
  AddElement(s, "00");
  AddElement(s, "          ");
  AddElement(s, "00");
  AddElement(s, "          ");
  AddElement(s, "ZZ");
  AddElement(s, PadRight(receiver.interchange_sender_id, kInterchangeIdWidth));
  AddElement(s, "ZZ");
  AddElement(s, PadRight(receiver.interchange_receiver_id, kInterchangeIdWidth));
  AddElement(s, DateYYMMDD(now.date));
  AddElement(s, TimeHHMM(now));
  AddElement(s, "U");
  AddElement(s, "00401");
  AddElement(s, ZeroPad(file.InterchangeControlNumber, kControlNumberWidth));
  AddElement(s, "1");
  AddElement(s, UpperCase(receiver.transmission_mode) == "TEST" ? "T" : "P");
  AddLastElement(s, ":");
  file.WriteUncountedSegment(Target::MainFile, HeaderLabel("Control Hdr"), s);
}

void WriteGS(TANSIFile& file, const ReceiverEnvelopeData& receiver, base::Clock& clock) {
  ++file.GroupCount;
  file.SetsInGroup = 0;
  const base::DateTime now = clock.Now();
  std::string s = BeginSegment("GS");
  AddElement(s, "HC");
  AddElement(s, ApplicationCode(receiver.application_sender_code));
  AddElement(s, ApplicationCode(receiver.application_receiver_code));
  AddElement(s, DateCCYYMMDD(now.date));
  AddElement(s, TimeHHMMSS(now));
  AddElement(s, GroupControlNumber(file));
  AddElement(s, "X");
  AddLastElement(s, kImplementationGuide);
  file.WriteUncountedSegment(Target::MainFile, HeaderLabel("Group Hdr"), s);
}

void WriteST(TANSIFile& file) {
  ++file.SetNumberInInterchange;
  ++file.SetsInGroup;
  std::string s = BeginSegment("ST");
  AddElement(s, "837");
  AddLastElement(s, ZeroPad(file.SetNumberInInterchange, kControlNumberWidth));
  file.WriteSegment(Target::MainFile, HeaderLabel("Trn Set Hdr"), s);
}

void WriteBHT(TANSIFile& file, base::Clock& clock) {
  const base::DateTime now = clock.Now();
  std::string s = BeginSegment("BHT");
  AddElement(s, "0019");
  AddElement(s, "00");
  std::string reference = GroupControlNumber(file);
  if (file.SetsInGroup > 1) reference += "-" + std::to_string(file.SetsInGroup);
  AddElement(s, reference);
  AddElement(s, DateCCYYMMDD(now.date));
  AddElement(s, TimeHHMMSS(now));
  AddLastElement(s, "CH");
  file.WriteSegment(Target::MainFile, HeaderLabel("Hier Hdr"), s);
}

void WriteREF87(TANSIFile& file) {
  std::string s = BeginSegment("REF");
  AddElement(s, "87");
  AddLastElement(s, kImplementationGuide);
  file.WriteSegment(Target::MainFile, HeaderLabel("Trans Hdr"), s);
}

void WriteSE(TANSIFile& file) {
  // SE counts itself: WriteSegment adds it after the text is made.
  std::string s = BeginSegment("SE");
  AddElement(s, std::to_string(file.SegmentCount + 1));
  AddLastElement(s, ZeroPad(file.SetNumberInInterchange, kControlNumberWidth));
  file.WriteSegment(Target::MainFile, HeaderLabel("Trn Set Ftr"), s);
}

void WriteGE(TANSIFile& file) {
  std::string s = BeginSegment("GE");
  AddElement(s, std::to_string(file.SetsInGroup));
  AddLastElement(s, GroupControlNumber(file));
  file.WriteUncountedSegment(Target::MainFile, HeaderLabel("Group Ftr"), s);
}

void WriteIEA(TANSIFile& file) {
  std::string s = BeginSegment("IEA");
  AddElement(s, std::to_string(file.GroupCount));
  AddLastElement(s, ZeroPad(file.InterchangeControlNumber, kControlNumberWidth));
  file.WriteUncountedSegment(Target::MainFile, HeaderLabel("Control Ftr"), s);
}

}  // namespace emc::x12
