// Element values taken from the practice records, for the subscriber,
// patient and claim loops.
//
// A value that a loop writes "as stored" (names, codes, identifiers) keeps
// its characters, but never the separators or the terminator of the file:
// the writers pass it through WithoutSeparators (element_text.h).
//
// A segment whose last elements are empty never ends with separators:
// receivers reject "N4*CARMEL*IN*" as a malformed segment, so the loop
// writers pass every segment whose end may be empty through
// StripTrailingDelimiters.

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/cents.h"
#include "practice_db/practice_data.h"

namespace emc::x12 {

// The field's value as text ("" for an empty field; logicals read "True"
// or "False").
std::string FieldText(db::DataSet& record, std::string_view field);

// The amount a money field holds, in cents (base::Cents::OfAmount).
base::Cents FieldCents(db::DataSet& record, std::string_view field);

// True when the field reads "True" (a logical that is set; an empty one
// reads "").
bool ReadsTrue(db::DataSet& record, std::string_view field);

// The components joined by ":", without empty components at the end:
// Composite({"AA", "", "", "IN"}) is "AA:::IN", Composite({"AA", "", ""})
// is "AA".
std::string Composite(std::initializer_list<std::string_view> components);

// The claim filing indicator (SBR09 of loops 2000B and 2320) of a carrier
// "Type"; any type not listed files as commercial insurance, "CI".
std::string_view ClaimFilingIndicator(std::string_view carrier_type);

// DMG03: "F" or "M" from the first letter of "Sex"; "U" (unknown) for an
// empty or any other value, which the receiver would reject.
std::string GenderCode(std::string_view sex);

// Who signed for the benefits (CLM10, and OI04 of loop 2320 for the other
// payer), by the patient's "Signature on File" (tblPatient) and the
// acceptance of assignment for the payer: "B" both, "S" the signature
// alone, "M" the acceptance alone, else "P" when the case's provider
// (tblCaseProvider) signed, else empty.
std::string PatientSignatureSource(bool patient_signed, bool accepts_assignment,
                                   bool case_provider_signed);

// The patient label of `loop` ("2300", "2010BA", ...) for the claim's
// patient: tblPatient "Chart Number".
std::string PatientLabel(db::TdmOrvaneCurrent& practice, std::string_view loop);

// The date a field holds, as "yyyymmdd", when IsUsableDate holds for it;
// "" otherwise. A date field and a text field (read as month/day/year, a
// two-digit year taking the century that current_year gives it) alike.
std::string UsableDate(db::DataSet& record, std::string_view field, int current_year);

}  // namespace emc::x12
