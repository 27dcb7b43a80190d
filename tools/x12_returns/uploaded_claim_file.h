// What a receiver reads from an uploaded 837 professional claim file to
// answer it: the envelope (to acknowledge it and to address the answers),
// and per transaction set the submitter, the receiver, the billing
// provider, and the claims with their subscriber, patient, payer and
// service lines.
//
// Only the loops an answer names are read; the other payer's loops of a
// secondary claim (after CLM) do not replace the claim's own subscriber
// and payer. Amounts that are not numbers read as 0.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cents.h"

namespace emc::tools {

// A person or organisation as NM1 names it.
struct NamedParty {
  std::string entity_type;  // NM102: "1" person, "2" non-person
  std::string last_name;    // NM103: last name or organisation name
  std::string first_name;   // NM104
  std::string middle_name;  // NM105
  std::string id_qualifier; // NM108
  std::string id;           // NM109
};

struct PostalAddress {
  std::string street;  // N301
  std::string city;    // N401
  std::string state;   // N402
  std::string zip;     // N403
};

struct UploadedLine {
  std::string procedure;     // SV101, components joined by ":"
  base::Cents charge;          // SV102
  std::string units;         // SV104
  std::string date_format;   // DTP*472 DTP02: "D8" or "RD8"
  std::string service_date;  // DTP*472 DTP03
  std::string line_control;  // REF*6R REF02, "" when not sent
};

struct UploadedClaim {
  std::string patient_control;   // CLM01
  base::Cents charge;              // CLM02
  std::string payer_responsibility;  // SBR01 of loop 2000B: "P", "S" or "T"
  std::string filing_indicator;  // SBR09 of loop 2000B
  NamedParty subscriber;         // loop 2010BA
  std::optional<NamedParty> patient;  // loop 2010CA, when not the subscriber
  NamedParty payer;              // loop 2010BB
  std::optional<PostalAddress> payer_address;
  std::vector<UploadedLine> lines;
};

// An amount element of the file (SV102, CLM02) in cents: the decimal forms
// base::Cents::Parse reads, and a leading plus sign, which the X12 decimal
// form allows. Nothing for text that is not such a number.
std::optional<base::Cents> ParseAmount(std::string_view text);

struct UploadedTransactionSet {
  std::string control_number;  // ST02
  NamedParty submitter;        // loop 1000A
  NamedParty receiver;         // loop 1000B
  NamedParty billing_provider; // loop 2010AA
  std::vector<UploadedClaim> claims;
};

struct UploadedGroup {
  std::string functional_id;         // GS01
  std::string application_sender;    // GS02
  std::string application_receiver;  // GS03
  std::string date;                  // GS04, CCYYMMDD
  std::string time;                  // GS05
  std::string control_number;        // GS06
  std::vector<UploadedTransactionSet> sets;
};

struct UploadedInterchange {
  std::string sender_qualifier;    // ISA05
  std::string sender_id;           // ISA06, as sent (blank-padded)
  std::string receiver_qualifier;  // ISA07
  std::string receiver_id;         // ISA08
  std::string date;                // ISA09, YYMMDD
  std::string time;                // ISA10, HHMM
  std::string control_number;      // ISA13
  std::string usage;               // ISA15
  std::vector<UploadedGroup> groups;
};

// The interchange control number (ISA13) as a number without its leading
// zeros; 0 when it is not a number.
long ControlNumberOf(const UploadedInterchange& upload);

// Nothing when `claim_file` is not an X12 interchange.
std::optional<UploadedInterchange> ReadUploadedClaimFile(std::string_view claim_file);

}  // namespace emc::tools
