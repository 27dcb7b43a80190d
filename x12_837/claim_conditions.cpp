#include "x12_837/claim_conditions.h"

#include <string>
#include <string_view>

#include "x12_837/element_text.h"
#include "x12_837/element_values.h"
#include "x12_837/value_format.h"

namespace emc::x12 {

namespace {

void Write(LoopContext& context, const std::string& crc) {
  context.file.WriteSegment(Target::StageB, PatientLabel(context.practice, "2300"), crc);
}

// "Condition_Indicator" holds up to five two-character codes, each behind
// a separator of the person's choice ("L1 L2 L3"). Both the category and a
// condition are needed: a CRC without either is not a valid segment.
void WriteConditionIndicator(LoopContext& context) {
  db::Table& kase = context.practice.tblCase;
  const std::string category = WithoutSeparators(FieldText(kase, "Code_Category"));
  const std::string conditions = WithoutSeparators(FieldText(kase, "Condition_Indicator"));
  if (category.empty() || conditions.empty()) return;
  std::string crc = BeginSegment("CRC");
  AddElement(crc, category);
  AddElement(crc, kase.FieldByName("Certification_Code_Applies").AsBoolean() ? "Y" : "N");
  for (std::size_t at = 0; at < 15; at += 3) AddElement(crc, TextPart(conditions, at, 2));
  Write(context, StripTrailingDelimiters(crc));
}

// Written unless the case says "False": only a flag set to false leaves the
// segment out, an empty one counts as set.
void WriteHomebound(LoopContext& context) {
  if (FieldText(context.practice.tblCase, "Homebound indicator") == "False") return;
  Write(context, "CRC*75*Y*IH");
}

// Written unless the case says "False" (an empty flag counts as set);
// without a referral code the indicator is "N" and the condition "NU".
void WriteEpsdtReferral(LoopContext& context) {
  db::Table& kase = context.practice.tblCase;
  if (FieldText(kase, "EPSDT") == "False") return;
  const std::string first = WithoutSeparators(FieldText(kase, "EPSDT_Code_1"));
  std::string crc = BeginSegment("CRC");
  AddElement(crc, "ZZ");
  AddElement(crc, first.empty() ? "N" : "Y");
  AddElement(crc, first.empty() ? "NU" : first);
  for (const char* field : {"EPSDT_Code_2", "EPSDT_Code_3"}) {
    const std::string code = WithoutSeparators(FieldText(kase, field));
    if (!code.empty()) AddElement(crc, code);
  }
  Write(context, StripTrailingDelimiters(crc));
}

}  // namespace

void WriteConditionSegments(LoopContext& context) {
  WriteConditionIndicator(context);
  WriteHomebound(context);
  WriteEpsdtReferral(context);
}

}  // namespace emc::x12
