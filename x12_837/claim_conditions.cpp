#include "x12_837/claim_conditions.h"

#include <string>
#include <string_view>

#include "x12_837/element_text.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

void Write(TANSIFile& file, const BilledClaim& claim, const std::string& crc) {
  file.WriteSegment(Target::StageB, LoopLabel("2300", claim.patient.chart), crc);
}

// "Condition_Indicator" holds up to five two-character codes, each behind
// a separator of the person's choice ("L1 L2 L3"). Both the category and a
// condition are needed: a CRC without either is not a valid segment.
void WriteConditionIndicator(TANSIFile& file, const BilledClaim& claim) {
  const CaseDetails& kase = claim.details;
  const std::string category = WithoutSeparators(kase.code_category);
  const std::string conditions = WithoutSeparators(kase.condition_indicator);
  if (category.empty() || conditions.empty()) return;
  std::string crc = BeginSegment("CRC");
  AddElement(crc, category);
  AddElement(crc, kase.certification_applies ? "Y" : "N");
  for (std::size_t at = 0; at < 15; at += 3) AddElement(crc, TextPart(conditions, at, 2));
  Write(file, claim, StripTrailingDelimiters(crc));
}

// Written unless the case says "False": only a flag set to false leaves the
// segment out, an empty one counts as set.
void WriteHomebound(TANSIFile& file, const BilledClaim& claim) {
  if (claim.details.homebound == "False") return;
  Write(file, claim, "CRC*75*Y*IH");
}

// Written unless the case says "False" (an empty flag counts as set);
// without a referral code the indicator is "N" and the condition "NU".
void WriteEpsdtReferral(TANSIFile& file, const BilledClaim& claim) {
  const CaseDetails& kase = claim.details;
  if (kase.epsdt == "False") return;
  const std::string first = WithoutSeparators(kase.epsdt_codes[0]);
  std::string crc = BeginSegment("CRC");
  AddElement(crc, "ZZ");
  AddElement(crc, first.empty() ? "N" : "Y");
  AddElement(crc, first.empty() ? "NU" : first);
  for (std::size_t n = 1; n < kase.epsdt_codes.size(); ++n) {
    const std::string code = WithoutSeparators(kase.epsdt_codes[n]);
    if (!code.empty()) AddElement(crc, code);
  }
  Write(file, claim, StripTrailingDelimiters(crc));
}

}  // namespace

void WriteConditionSegments(TANSIFile& file, const BilledClaim& claim) {
  WriteConditionIndicator(file, claim);
  WriteHomebound(file, claim);
  WriteEpsdtReferral(file, claim);
}

}  // namespace emc::x12
