#include "x12_837/claim_dates.h"

#include <array>
#include <string>
#include <string_view>

#include "x12_837/loop_context.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

// A date written whenever the case holds it, or else its second field.
struct PlainDate {
  std::string_view qualifier;
  std::string CaseDates::*date;
  std::string CaseDates::*fallback;  // nullptr when there is none
};

// In file order, after the dates that depend on the accident.
constexpr std::array<PlainDate, 10> kLaterDates = {{
    {"455", &CaseDates::last_xray, nullptr},
    {"471", &CaseDates::prescription, nullptr},
    {"360", &CaseDates::total_disability_from, &CaseDates::partial_disability_from},
    {"361", &CaseDates::total_disability_to, &CaseDates::partial_disability_to},
    {"297", &CaseDates::last_worked, nullptr},
    {"296", &CaseDates::unable_to_work_to, nullptr},
    {"435", &CaseDates::hospital_from, nullptr},
    {"096", &CaseDates::hospital_to, nullptr},
    {"090", &CaseDates::assumed_care, nullptr},
    {"091", &CaseDates::relinquished_care, nullptr},
}};

class ClaimDates {
 public:
  ClaimDates(TANSIFile& file, base::RunConditions& conditions, const BilledClaim& claim)
      : file_(file),
        conditions_(conditions),
        claim_(claim),
        dates_(claim.dates),
        accident_(claim.details.accident) {}

  void Write() {
    if (TakesInitialTreatmentDate()) WriteDate("454", dates_.first_consulted);
    WritePlain({"304", &CaseDates::last_seen, &CaseDates::first_consulted});
    if (accident_ != "Yes" && accident_ != "Auto") WriteDate("431", dates_.injury);
    if (dates_.manifestation) WriteDate("453", *dates_.manifestation);
    WritePlain({"438", &CaseDates::similar_symptoms, nullptr});
    if (!accident_.empty() && accident_ != "No") {
      WriteRequiredDate("439", "Date of Accident is required for ");
    }
    if (claim_.details.illness_indicator == "LMP") {
      WriteRequiredDate("484", "Date of Injury/Illness is required for ");
    }
    for (const PlainDate& date : kLaterDates) WritePlain(date);
  }

 private:
  // The date of the first consultation goes to chiropractic claims of
  // Medicare, of the payer "BS010", or of a case with a manifestation date.
  bool TakesInitialTreatmentDate() {
    return claim_.chiropractic &&
           (claim_.carrier.type == "Medicare" || claim_.carrier.payer_number == "BS010" ||
            dates_.manifestation.has_value());
  }

  void WritePlain(const PlainDate& date) {
    std::string written = dates_.*date.date;
    if (written.empty() && date.fallback != nullptr) written = dates_.*date.fallback;
    WriteDate(date.qualifier, written);
  }

  // The injury date that the case's accident or illness requires: without
  // it the claim cannot go, so the run halts, and the segment shows where.
  void WriteRequiredDate(std::string_view qualifier, std::string_view message) {
    if (dates_.injury.empty()) {
      HaltRun(file_, conditions_, claim_.number,
              std::string(message) + claim_.kase.chart + " Case " + claim_.case_number +
                  ", creation halted.");
    }
    WriteSegment(qualifier, dates_.injury);
  }

  // A date segment, when there is a date to write.
  void WriteDate(std::string_view qualifier, const std::string& date) {
    if (!date.empty()) WriteSegment(qualifier, date);
  }

  void WriteSegment(std::string_view qualifier, const std::string& date) {
    std::string dtp = BeginSegment("DTP");
    AddElement(dtp, qualifier);
    AddElement(dtp, "D8");
    AddLastElement(dtp, date);
    file_.WriteSegment(Target::StageA, LoopLabel("2300", claim_.patient.chart),
                       StripTrailingDelimiters(dtp));
  }

  TANSIFile& file_;
  base::RunConditions& conditions_;
  const BilledClaim& claim_;
  const CaseDates& dates_;
  const std::string& accident_;
};

}  // namespace

void WriteClaimDates(TANSIFile& file, base::RunConditions& conditions, const BilledClaim& claim) {
  ClaimDates(file, conditions, claim).Write();
}

}  // namespace emc::x12
