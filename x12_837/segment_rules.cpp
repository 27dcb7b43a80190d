#include "x12_837/segment_rules.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "base/ascii_digits.h"
#include "x12_837/code_lists.h"

namespace emc::x12 {

namespace {

// Data element types of X12: alphanumeric, identifier (code), numeric
// without decimals, decimal number, date, time; a composite holds
// components of those types.
enum class Type { kAN, kID, kN0, kR, kDT, kTM, kComposite };

struct Component {
  Type type;
  int min;
  int max;
  bool required;
};

struct Element {
  Type type;
  int min;
  int max;
  bool required;
  std::vector<Component> components;  // of a composite
};

using Segment = std::vector<Element>;  // elements 01, 02, ...

constexpr bool M = true;   // mandatory (or required by the guide)
constexpr bool O = false;  // optional or situational

Element AN(int min, int max, bool required = O) { return {Type::kAN, min, max, required, {}}; }
Element ID(int min, int max, bool required = O) { return {Type::kID, min, max, required, {}}; }
Element N0(int min, int max, bool required = O) { return {Type::kN0, min, max, required, {}}; }
Element R(int min, int max, bool required = O) { return {Type::kR, min, max, required, {}}; }
Element DT(int min, int max, bool required = O) { return {Type::kDT, min, max, required, {}}; }
Element TM(int min, int max, bool required = O) { return {Type::kTM, min, max, required, {}}; }
Element Composite(std::vector<Component> components, bool required = O) {
  return {Type::kComposite, 0, 0, required, std::move(components)};
}

// Composites used by the segments below.
std::vector<Component> UnitOfMeasure() {  // C001
  std::vector<Component> c = {{Type::kID, 2, 2, M}};
  for (int n = 0; n < 5; ++n) {
    c.push_back({Type::kR, 1, 15, O});
    c.push_back({Type::kR, 1, 10, O});
    c.push_back({Type::kID, 1, 2, O});
  }
  return c;
}
std::vector<Component> ProcedureIdentifier() {  // C003
  return {{Type::kID, 2, 2, M},  {Type::kAN, 1, 48, M}, {Type::kAN, 2, 2, O},
          {Type::kAN, 2, 2, O},  {Type::kAN, 2, 2, O},  {Type::kAN, 2, 2, O},
          {Type::kAN, 1, 80, O}};
}
std::vector<Component> DiagnosisPointers() {  // C004
  return {{Type::kN0, 1, 2, M}, {Type::kN0, 1, 2, O}, {Type::kN0, 1, 2, O}, {Type::kN0, 1, 2, O}};
}
std::vector<Component> HealthCareCode() {  // C022
  return {{Type::kID, 1, 3, M}, {Type::kAN, 1, 30, M}, {Type::kID, 2, 3, O},
          {Type::kAN, 1, 35, O}, {Type::kR, 1, 18, O},  {Type::kR, 1, 15, O},
          {Type::kAN, 1, 30, O}};
}
std::vector<Component> ServiceLocation() {  // C023
  return {{Type::kAN, 1, 2, M}, {Type::kID, 1, 1, O}, {Type::kID, 1, 1, O}};
}
std::vector<Component> RelatedCauses() {  // C024
  return {{Type::kID, 2, 3, M}, {Type::kID, 2, 3, O}, {Type::kID, 2, 3, O},
          {Type::kID, 2, 2, O}, {Type::kAN, 1, 2, O}};
}
std::vector<Component> ReferenceIdentifier() {  // C040
  return {{Type::kID, 2, 3, M}, {Type::kAN, 1, 30, M}, {Type::kID, 2, 3, O},
          {Type::kAN, 1, 30, O}, {Type::kID, 2, 3, O}, {Type::kAN, 1, 30, O}};
}

// Segment ids looked up without making a string: every element written
// and every element checked asks for its segment's rules.
struct SegmentIdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
};
using SegmentTable = std::unordered_map<std::string, Segment, SegmentIdHash, std::equal_to<>>;

const SegmentTable& Segments() {
  static const SegmentTable segments = [] {
    SegmentTable s;
    s["GS"] = {ID(2, 2, M), AN(2, 15, M), AN(2, 15, M), DT(8, 8, M),
               TM(4, 8, M), N0(1, 9, M),  ID(1, 2, M),  AN(1, 12, M)};
    s["GE"] = {N0(1, 6, M), N0(1, 9, M)};
    s["IEA"] = {N0(1, 5, M), N0(9, 9, M)};
    s["ST"] = {ID(3, 3, M), AN(4, 9, M)};
    s["SE"] = {N0(1, 10, M), AN(4, 9, M)};
    s["BHT"] = {ID(4, 4, M), ID(2, 2, M), AN(1, 30, M), DT(8, 8, M), TM(4, 8, M), ID(2, 2, M)};
    s["REF"] = {ID(2, 3, M), AN(1, 30, M), AN(1, 80), Composite(ReferenceIdentifier())};
    s["NM1"] = {ID(2, 3, M), ID(1, 1, M), AN(1, 35), AN(1, 25), AN(1, 25), AN(1, 10),
                AN(1, 10),   ID(1, 2),    AN(2, 80), ID(2, 2),  ID(2, 3)};
    s["PER"] = {ID(2, 2, M), AN(1, 60), ID(2, 2), AN(1, 80), ID(2, 2),
                AN(1, 80),   ID(2, 2),  AN(1, 80), AN(1, 20)};
    s["N3"] = {AN(1, 55, M), AN(1, 55)};
    s["N4"] = {AN(2, 30, M), ID(2, 2, M), ID(3, 15, M), ID(2, 3), ID(1, 2), AN(1, 30)};
    s["HL"] = {AN(1, 12, M), AN(1, 12), AN(1, 2, M), ID(1, 1, M)};
    s["PRV"] = {ID(1, 3, M), ID(2, 3, M), AN(1, 30, M), ID(2, 2), AN(1, 30), ID(3, 3)};
    s["CUR"] = {ID(2, 3, M), ID(3, 3, M)};
    s["SBR"] = {ID(1, 1, M), ID(2, 2), AN(1, 30), AN(1, 60), ID(1, 3),
                ID(1, 1),    ID(1, 1), ID(2, 2),  ID(1, 2, M)};
    s["PAT"] = {ID(2, 2), ID(1, 2), ID(1, 2), ID(1, 1), ID(2, 3),
                AN(1, 35), ID(2, 2), R(1, 10), ID(1, 1)};
    s["DMG"] = {ID(2, 3, M), AN(1, 35, M), ID(1, 1, M)};
    s["CLM"] = {AN(1, 38, M), R(1, 18, M), ID(1, 2),  AN(1, 30), Composite(ServiceLocation(), M),
                ID(1, 1, M),  ID(1, 1, M), ID(1, 1, M), ID(1, 1, M), ID(1, 1),
                Composite(RelatedCauses()), ID(2, 3), ID(1, 1), ID(1, 1), ID(1, 1),
                ID(1, 1),     ID(1, 2),    ID(1, 1),  ID(1, 2),  ID(1, 2)};
    s["DTP"] = {ID(3, 3, M), ID(2, 3, M), AN(1, 35, M)};
    s["PWK"] = {ID(2, 2, M), ID(1, 2), ID(1, 2), ID(1, 3), ID(1, 2), AN(2, 80), AN(1, 80)};
    s["CN1"] = {ID(2, 2, M), R(1, 18), R(1, 9), AN(1, 30), R(1, 6), AN(1, 30)};
    s["AMT"] = {ID(1, 3, M), R(1, 18, M), ID(1, 1)};
    s["K3"] = {AN(1, 80, M), ID(1, 2), Composite(UnitOfMeasure())};
    s["NTE"] = {ID(3, 3, M), AN(1, 80, M)};
    s["CR1"] = {ID(2, 2), R(1, 10), ID(1, 1), ID(1, 1), ID(2, 2),
                R(1, 15), AN(1, 35), AN(1, 35), AN(1, 80), AN(1, 80)};
    s["CR2"] = {N0(1, 9), R(1, 15), ID(1, 3), ID(1, 3), ID(2, 2), R(1, 15),
                R(1, 15), ID(1, 1), ID(1, 1), AN(1, 80), AN(1, 80), ID(1, 1)};
    s["CRC"] = {ID(2, 2, M), ID(1, 1, M), ID(2, 3, M), ID(2, 3), ID(2, 3), ID(2, 3), ID(2, 3)};
    s["HI"] = {Composite(HealthCareCode(), M)};
    for (int n = 2; n <= 12; ++n) s["HI"].push_back(Composite(HealthCareCode()));
    s["CR7"] = {ID(1, 2, M), N0(1, 9, M), N0(1, 9, M)};
    s["HSD"] = {ID(2, 2), R(1, 15), ID(2, 2), R(1, 6), ID(1, 2), N0(1, 3), ID(1, 2), ID(1, 1)};
    s["CAS"] = {ID(1, 2, M), ID(1, 5, M), R(1, 18, M), R(1, 15)};
    for (int n = 2; n <= 6; ++n) {
      s["CAS"].insert(s["CAS"].end(), {ID(1, 5), R(1, 18), R(1, 15)});
    }
    s["OI"] = {ID(2, 2), ID(2, 2), ID(1, 1, M), ID(1, 1), ID(1, 2), ID(1, 1, M)};
    s["MOA"] = {R(1, 10), R(1, 18), AN(1, 30), AN(1, 30), AN(1, 30),
                AN(1, 30), AN(1, 30), R(1, 18), R(1, 18)};
    s["LX"] = {N0(1, 6, M)};
    s["SV1"] = {Composite(ProcedureIdentifier(), M), R(1, 18, M), ID(2, 2, M), R(1, 15, M),
                AN(1, 2), ID(1, 2), Composite(DiagnosisPointers(), M), R(1, 18), ID(1, 1),
                ID(1, 1), ID(1, 1), ID(1, 1), ID(1, 2), ID(1, 1), ID(1, 1), ID(1, 1),
                AN(1, 30), N0(1, 15), ID(1, 1), ID(1, 1), ID(1, 1)};
    s["MEA"] = {ID(2, 2, M), ID(1, 3, M), R(1, 20, M), Composite(UnitOfMeasure()), R(1, 20),
                R(1, 20),    ID(1, 3),    R(1, 20),    ID(1, 2), ID(1, 3)};
    s["PS1"] = {AN(1, 30, M), R(1, 18, M), ID(2, 2)};
    s["LIN"] = {AN(1, 20), ID(2, 2, M), AN(1, 48, M)};
    for (int n = 2; n <= 15; ++n) s["LIN"].insert(s["LIN"].end(), {ID(2, 2), AN(1, 48)});
    s["CTP"] = {ID(2, 2), ID(3, 3), R(1, 17), R(1, 15, M), Composite(UnitOfMeasure(), M),
                ID(3, 3), R(1, 10), R(1, 15), ID(2, 2), R(1, 10), N0(1, 2)};
    s["SVD"] = {AN(2, 80, M), R(1, 18, M), Composite(ProcedureIdentifier(), M), AN(1, 48),
                R(1, 15, M), N0(1, 6)};
    return s;
  }();
  return segments;
}

bool IsDigits(std::string_view s) { return !s.empty() && base::AllAsciiDigits(s); }

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool IsDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsDateValue(std::string_view s) {
  if (!IsDigits(s)) return false;
  if (s.size() == 8) return IsCalendarDate(s);
  // YYMMDD: any century; 2000 keeps 29 February.
  return s.size() == 6 && IsDay(2000 + Number(s.substr(0, 2)), Number(s.substr(2, 2)),
                                Number(s.substr(4, 2)));
}

bool IsTimeValue(std::string_view s) {
  if (!IsDigits(s) || s.size() < 4 || s.size() > 8 || s.size() == 5) return false;
  if (Number(s.substr(0, 2)) > 23 || Number(s.substr(2, 2)) > 59) return false;
  return s.size() < 6 || Number(s.substr(4, 2)) <= 59;
}

bool IsDecimal(std::string_view s) {
  if (s.starts_with('-')) s.remove_prefix(1);
  int digits = 0;
  int points = 0;
  for (char c : s) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0 && points <= 1 && !s.ends_with('.');
}

// The length that min/max limit: digits only for numbers.
int CountedLength(Type type, std::string_view value) {
  if (type != Type::kR && type != Type::kN0) return static_cast<int>(value.size());
  int digits = 0;
  for (char c : value) digits += (c >= '0' && c <= '9') ? 1 : 0;
  return digits;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  parts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string Quoted(std::string_view value) { return "\"" + std::string(value) + "\""; }

std::string ElementName(std::string_view id, std::size_t n) {
  return std::string(id) + (n < 10 ? "0" : "") + std::to_string(n);
}

// The name of a simple value, "NM103" or "SV101-2", made only when a
// finding needs it: most values have none.
struct ValueName {
  std::string_view id;
  std::size_t element = 0;
  std::size_t component = 0;  // 0 for an element that is not composite

  std::string Text() const {
    std::string name = ElementName(id, element);
    if (component > 0) name += "-" + std::to_string(component);
    return name;
  }
};

// Checks the form of one simple value (element or component); true when
// it has none of these findings.
bool CheckValue(const ValueName& name, Type type, int min, int max, bool required,
                std::string_view value, std::vector<ElementFinding>& findings) {
  const std::size_t before = findings.size();
  const auto find = [&](const std::string& what) { findings.push_back({name.Text(), what}); };
  if (value.empty()) {
    if (required) find("is required but empty");
    return findings.size() == before;
  }
  if (value.find_first_not_of(' ') == std::string_view::npos) {
    find("holds only blanks");
    return false;
  }
  const int length = CountedLength(type, value);
  if (length < min || length > max) {
    find(Quoted(value) + " has length " + std::to_string(length) + ", allowed " +
         std::to_string(min) + " to " + std::to_string(max));
  }
  switch (type) {
    case Type::kN0:
      if (!IsDigits(value.starts_with('-') ? value.substr(1) : value)) {
        find(Quoted(value) + " is not a whole number");
      }
      break;
    case Type::kR:
      if (!IsDecimal(value)) find(Quoted(value) + " is not a decimal number");
      break;
    case Type::kDT:
      if (!IsDateValue(value)) find(Quoted(value) + " is not a date");
      break;
    case Type::kTM:
      if (!IsTimeValue(value)) find(Quoted(value) + " is not a time");
      break;
    default:
      break;
  }
  return findings.size() == before;
}

// Looks a value of the segment up in its code list, when it has one.
void CheckCode(const ValueName& name, std::span<const std::string_view> elements,
               std::string_view loop, std::string_view value,
               std::vector<ElementFinding>& findings) {
  if (value.empty()) return;
  const CodeList* list = CodeListOf(elements, loop, name.element, name.component);
  if (list != nullptr && !HoldsCode(*list, value)) {
    findings.push_back({name.Text(), CodeFinding(*list, value)});
  }
}

}  // namespace

bool IsKnownSegment(std::string_view segment_id) {
  return segment_id == "ISA" || Segments().contains(segment_id);
}

TextLimits TextLimitsOf(std::string_view segment_id, std::size_t element, std::size_t component) {
  const auto found = Segments().find(segment_id);
  if (found == Segments().end() || element == 0 || element > found->second.size()) return {};
  const Element& rule = found->second[element - 1];
  if (component == 0) return rule.type == Type::kAN ? TextLimits{rule.min, rule.max} : TextLimits{};
  if (rule.type != Type::kComposite || component > rule.components.size()) return {};
  const Component& part = rule.components[component - 1];
  return part.type == Type::kAN ? TextLimits{part.min, part.max} : TextLimits{};
}

bool IsCalendarDate(std::string_view s) {
  return s.size() == 8 && IsDigits(s) &&
         IsDay(Number(s.substr(0, 4)), Number(s.substr(4, 2)), Number(s.substr(6, 2))) &&
         Number(s.substr(0, 4)) >= 1800;
}

std::vector<ElementFinding> CheckElements(std::string_view segment_text, std::string_view loop) {
  std::vector<ElementFinding> findings;
  const std::vector<std::string_view> elements = Split(segment_text, '*');
  const std::string_view id = elements[0];
  const auto found = Segments().find(id);
  if (found == Segments().end()) return findings;
  const Segment& rules = found->second;

  const std::size_t count = elements.size() - 1;
  if (count > rules.size()) {
    findings.push_back({std::string(id), "has " + std::to_string(count) + " elements, at most " +
                                             std::to_string(rules.size())});
  }
  for (std::size_t n = 1; n <= rules.size(); ++n) {
    const Element& rule = rules[n - 1];
    const ValueName name{id, n};
    const std::string_view value = n <= count ? elements[n] : std::string_view();
    if (rule.type != Type::kComposite) {
      if (value.find(':') != std::string_view::npos) {
        findings.push_back({name.Text(), Quoted(value) + " holds the component separator"});
        continue;
      }
      if (CheckValue(name, rule.type, rule.min, rule.max, rule.required, value, findings)) {
        CheckCode(name, elements, loop, value, findings);
      }
      continue;
    }
    if (value.empty()) {
      if (rule.required) findings.push_back({name.Text(), "is required but empty"});
      continue;
    }
    if (value.ends_with(':')) {
      findings.push_back({name.Text(), Quoted(value) + " ends with a separator"});
    }
    const std::vector<std::string_view> components = Split(value, ':');
    if (components.size() > rule.components.size()) {
      findings.push_back({name.Text(), Quoted(value) + " has " +
                                           std::to_string(components.size()) +
                                           " components, at most " +
                                           std::to_string(rule.components.size())});
    }
    for (std::size_t c = 0; c < rule.components.size(); ++c) {
      const Component& component = rule.components[c];
      const ValueName part{id, n, c + 1};
      const std::string_view part_value = c < components.size() ? components[c] : std::string_view();
      if (CheckValue(part, component.type, component.min, component.max, component.required,
                     part_value, findings)) {
        CheckCode(part, elements, loop, part_value, findings);
      }
    }
  }
  return findings;
}

std::vector<ElementFinding> CheckCodes(std::string_view segment_text) {
  std::vector<ElementFinding> findings;
  const std::vector<std::string_view> elements = Split(segment_text, '*');
  for (std::size_t n = 1; n < elements.size(); ++n) {
    CheckCode({elements[0], n}, elements, {}, elements[n], findings);
  }
  return findings;
}

}  // namespace emc::x12
