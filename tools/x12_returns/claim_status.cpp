#include "tools/x12_returns/claim_status.h"

#include <string>
#include <string_view>
#include <utility>

namespace emc::tools {

namespace {

void WriteName(InterchangeWriter& writer, std::string_view entity, const NamedParty& party,
               std::string_view id_qualifier) {
  writer.Add({"NM1", entity, party.entity_type.empty() ? "2" : party.entity_type,
              party.last_name, party.first_name, party.middle_name, "", "",
              party.id.empty() ? "" : id_qualifier, party.id});
}

// The first and last service day of the lines, "CCYYMMDD-CCYYMMDD"; "" when
// no line has a date.
std::string ServicePeriod(const UploadedClaim& claim) {
  std::string first, last;
  for (const UploadedLine& line : claim.lines) {
    if (line.service_date.size() < 8) continue;
    const std::string from = line.service_date.substr(0, 8);
    const std::string to = line.service_date.substr(line.service_date.size() - 8);
    if (first.empty() || from < first) first = from;
    if (last.empty() || to > last) last = to;
  }
  return first.empty() ? "" : first + "-" + last;
}

class StatusWriter {
 public:
  // `date` CCYYMMDD and `time` HHMM of the statuses.
  StatusWriter(InterchangeWriter& writer, const InterchangePayments& payments, std::string date,
               std::string time)
      : writer_(writer), payments_(payments), date_(std::move(date)), time_(std::move(time)) {}

  void WriteSet(const UploadedTransactionSet& set, const std::vector<ClaimPlace>& places) {
    writer_.BeginSet("277");
    hl_ = 0;
    writer_.Add({"BHT", "0010", "08", set.control_number, date_, time_, "DG"});
    const std::string payer_level = OpenLevel("", "20", true);
    WriteName(writer_, "PR", set.receiver, "PI");
    const std::string receiver_level = OpenLevel(payer_level, "21", true);
    WriteName(writer_, "41", set.submitter, "46");
    const std::string provider_level = OpenLevel(receiver_level, "19", true);
    WriteName(writer_, "1P", set.billing_provider,
              set.billing_provider.id_qualifier == "XX" ? "XX" : "FI");
    for (std::size_t c = 0; c < set.claims.size(); ++c) {
      WriteClaim(set.claims[c], places[c], provider_level);
    }
    writer_.EndSet();
  }


 private:
  // HL with the next number; returns that number.
  std::string OpenLevel(const std::string& parent, std::string_view level, bool children) {
    const std::string number = std::to_string(++hl_);
    writer_.Add({"HL", number, parent, level, children ? "1" : "0"});
    return number;
  }

  void WriteClaim(const UploadedClaim& claim, const ClaimPlace& place,
                  const std::string& provider_level) {
    const std::string subscriber_level =
        OpenLevel(provider_level, "22", claim.patient.has_value());
    WriteName(writer_, "IL", claim.subscriber, claim.subscriber.id_qualifier);
    if (claim.patient) {
      OpenLevel(subscriber_level, "23", false);
      WriteName(writer_, "QC", *claim.patient, claim.patient->id_qualifier);
    }
    const PaidClaim& paid = payments_.Of(place);
    const std::string& check = payments_.payments[place.payment].check_number;
    writer_.Add({"TRN", "2", claim.patient_control});
    writer_.Add({"STC", Composite({"F1", "65"}), date_, "", ChargeOf(paid).Text(),
                 PaidOf(paid).Text(), date_, "CHK", date_, check});
    writer_.Add({"REF", "1K", paid.payer_claim_control});
    writer_.Add({"REF", "EJ", claim.patient_control});
    const std::string period = ServicePeriod(claim);
    if (!period.empty()) writer_.Add({"DTP", "232", "RD8", period});
    for (const PaidLine& line : paid.lines) {
      writer_.Add({"SVC", line.procedure, line.charge.Text(), line.paid.Text()});
      writer_.Add({"STC", Composite({"F1", "65"}), date_});
      if (!line.line_control.empty()) writer_.Add({"REF", "FJ", line.line_control});
      if (!line.service_date.empty()) {
        writer_.Add({"DTP", "472", line.date_format.empty() ? "D8" : line.date_format,
                     line.service_date});
      }
    }
  }

  InterchangeWriter& writer_;
  const InterchangePayments& payments_;
  const std::string date_;
  const std::string time_;
  int hl_ = 0;
};

}  // namespace

void WriteClaimStatus(InterchangeWriter& writer, const GroupHeader& header,
                      const UploadedInterchange& upload, const InterchangePayments& payments) {
  if (upload.groups.empty()) return;
  writer.BeginGroup("HN", header, kClaimStatusVersion);
  StatusWriter status(writer, payments, header.date, header.time);
  for (std::size_t g = 0; g < upload.groups.size(); ++g) {
    for (std::size_t s = 0; s < upload.groups[g].sets.size(); ++s) {
      status.WriteSet(upload.groups[g].sets[s], payments.places[g][s]);
    }
  }
  writer.EndGroup();
}

}  // namespace emc::tools
