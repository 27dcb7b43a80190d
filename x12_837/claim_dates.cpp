#include "x12_837/claim_dates.h"

#include <array>
#include <string>
#include <string_view>

#include "x12_837/element_values.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

constexpr std::string_view kInjuryDate = "Date of Injury/Illness";

// A date written whenever the case holds it, or else its second field.
struct PlainDate {
  std::string_view qualifier;
  std::string_view field;
  std::string_view fallback;  // "" when there is none
};

// In file order, after the dates that depend on the accident.
constexpr std::array<PlainDate, 10> kLaterDates = {{
    {"455", "Last Xray Date", ""},
    {"471", "Prescription Date", ""},
    {"360", "Date Tot Disability From", "Date Part Disability From"},
    {"361", "Date Tot Disability To", "Date Part Disability To"},
    {"297", "Last worked Date", ""},
    {"296", "Date Unable to Work To", ""},
    {"435", "Hospital Date From", ""},
    {"096", "Hospital Date To", ""},
    {"090", "Date assumed care", ""},
    {"091", "Date relinquished care", ""},
}};

class ClaimDates {
 public:
  explicit ClaimDates(LoopContext& context)
      : context_(context),
        dm_(context.practice),
        kase_(dm_.tblCase),
        accident_(FieldText(kase_, "Related to Accident")),
        current_year_(context.clock.Now().date.year) {}

  void Write() {
    if (TakesInitialTreatmentDate()) WriteDate("454", Date("Date First Consulted"));
    WritePlain({"304", "Date Last Seen PCP", "Date First Consulted"});
    if (accident_ != "Yes" && accident_ != "Auto") WriteDate("431", Date(kInjuryDate));
    if (!FieldText(kase_, "Date of Manifestation").empty()) {
      WriteDate("453", DateCCYYMMDD(kase_.FieldByName("Date of Manifestation").AsDate()));
    }
    WritePlain({"438", "Date Similar Symptoms", ""});
    if (!accident_.empty() && accident_ != "No") {
      WriteRequiredDate("439", "Date of Accident is required for ");
    }
    if (FieldText(kase_, "Illness Indicator") == "LMP") {
      WriteRequiredDate("484", "Date of Injury/Illness is required for ");
    }
    for (const PlainDate& date : kLaterDates) WritePlain(date);
  }

 private:
  std::string Date(std::string_view field) { return UsableDate(kase_, field, current_year_); }

  // The date of the first consultation goes to chiropractic claims of
  // Medicare, of the payer "BS010", or of a case with a manifestation date.
  bool TakesInitialTreatmentDate() {
    return FieldText(dm_.tblPractice, "Practice Type") == "Chiropractic" &&
           (FieldText(dm_.tblInsurance, "Type") == "Medicare" ||
            FieldText(dm_.tblInsurance, "EMC Payor Number") == "BS010" ||
            !FieldText(kase_, "Date of Manifestation").empty());
  }

  void WritePlain(const PlainDate& date) {
    std::string written = Date(date.field);
    if (written.empty() && !date.fallback.empty()) written = Date(date.fallback);
    WriteDate(date.qualifier, written);
  }

  // The injury date that the case's accident or illness requires: without
  // it the claim cannot go, so the run halts, and the segment shows where.
  void WriteRequiredDate(std::string_view qualifier, std::string_view message) {
    const std::string date = Date(kInjuryDate);
    if (date.empty()) {
      HaltRun(context_, std::string(message) + FieldText(kase_, "Chart Number") + " Case " +
                            FieldText(dm_.tblClaim, "Case Number") + ", creation halted.");
    }
    WriteSegment(qualifier, date);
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
    context_.file.WriteSegment(Target::StageA, PatientLabel(dm_, "2300"),
                               StripTrailingDelimiters(dtp));
  }

  LoopContext& context_;
  db::TdmOrvaneCurrent& dm_;
  db::Table& kase_;
  const std::string accident_;
  const int current_year_;
};

}  // namespace

void WriteClaimDates(LoopContext& context) { ClaimDates(context).Write(); }

}  // namespace emc::x12
