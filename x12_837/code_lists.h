// The code lists of the 837 professional claim (004010X098A1): for every
// identifier element this program writes, the codes a receiver's
// translator accepts there, and where the codes come from: the
// implementation guide's own list, or an external code source that the
// guide names (state and province codes, place of service codes, claim
// frequency codes).
//
// The table (code_lists.cpp) has one row per element and list. Where the
// guide gives one element different lists in different loops (REF01 of
// every provider loop, NM101, SBR02) or lets one element's list depend on
// another element of the segment (the condition codes of CRC by CRC01, the
// date format of DTP by DTP01), the element has a row per list, the
// narrower rows first: the first row that fits a value's place is its list.
//
// Lists the guide leaves to sources that change every quarter are not
// kept: claim adjustment reason codes (CAS02 ...), remark codes (MOA03 ...),
// procedure and diagnosis codes, taxonomy codes. Their form is checked
// (segment_rules.h), their value is the receiver's to judge.

#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace emc::x12 {

// One row of the table.
struct CodeList {
  // The elements the list is for, blank-separated: "N402", "CLM05-1",
  // "CRC03 CRC04 CRC05 CRC06 CRC07".
  std::string_view elements;
  // The loops it holds in, blank-separated ("2000B", "2010AA 2010AB"); ""
  // for every loop. "header" is the beginning of a transaction set (BHT,
  // REF*87), "" outside a set too (ISA, GS).
  std::string_view loops;
  // "" always; "CRC01=07" only in a segment whose CRC01 is "07".
  std::string_view when;
  // What a code of the list is, for the finding: "a state or province code".
  std::string_view meaning;
  // Where the codes come from.
  std::string_view source;
  std::span<const std::string_view> codes;
};

// The whole table, in the order rows are tried.
std::span<const CodeList> CodeLists();

// The list of element `element` (from 1), component `component` (from 1,
// 0 for a simple element) of a segment given by its elements ([0] the
// identifier, [1] its first element, composites unsplit) in `loop`; null
// when the table has none for that place.
const CodeList* CodeListOf(std::span<const std::string_view> elements, std::string_view loop,
                           std::size_t element, std::size_t component);

// Whether `value` is a code of the list.
bool HoldsCode(const CodeList& list, std::string_view value);

// The finding for a value that is not a code of its list, after the
// element's name: `must be "U", not "X"` for a list of one code, else
// `"XX" is not a state or province code`, naming the codes when they are
// few (`"Q" is not a payer responsibility code (P, S or T)`).
std::string CodeFinding(const CodeList& list, std::string_view value);

}  // namespace emc::x12
