#include "tests/support/x12_return_checks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace emc::testing {

namespace {

// Whole cents of an X12 decimal amount; a text that is no number reads as
// a huge value that never balances.
std::int64_t Cents(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return INT64_MAX / 4;
  return std::llround(value * 100.0);
}

std::string Money(std::int64_t cents) {
  const std::string sign = cents < 0 ? "-" : "";
  const std::int64_t magnitude = std::llabs(cents);
  std::string hundredths = std::to_string(magnitude % 100);
  if (hundredths.size() < 2) hundredths = "0" + hundredths;
  return sign + std::to_string(magnitude / 100) + "." + hundredths;
}

}  // namespace

std::vector<X12Segment> X12Segments(std::string_view text) {
  std::vector<X12Segment> segments;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('~', start);
    if (end == std::string_view::npos) end = text.size();
    std::string piece(text.substr(start, end - start));
    while (!piece.empty() && (piece.front() == '\r' || piece.front() == '\n')) piece.erase(0, 1);
    if (!piece.empty()) {
      X12Segment segment;
      std::size_t from = 0;
      for (std::size_t star = piece.find('*'); star != std::string::npos;
           star = piece.find('*', from)) {
        segment.push_back(piece.substr(from, star - from));
        from = star + 1;
      }
      segment.push_back(piece.substr(from));
      segments.push_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

const std::string& ElementOf(const X12Segment& segment, std::size_t n) {
  static const std::string kEmpty;
  return n < segment.size() ? segment[n] : kEmpty;
}

std::vector<std::string> CheckInterchangeEnvelope(std::string_view text) {
  std::vector<std::string> findings;
  if (text.size() < 106 || text.substr(0, 4) != "ISA*" || text[105] != '~') {
    findings.push_back("ISA is not 106 characters ending with ~");
  }
  const std::vector<X12Segment> segments = X12Segments(text);
  if (segments.empty() || segments.front()[0] != "ISA" || segments.back()[0] != "IEA") {
    findings.push_back("not ISA ... IEA");
    return findings;
  }
  const X12Segment& isa = segments.front();
  if (isa.size() != 17) findings.push_back("ISA has " + std::to_string(isa.size() - 1));
  if (ElementOf(isa, 13).size() != 9) findings.push_back("ISA13 is not 9 digits");
  int groups = 0, sets_in_group = 0, segments_in_set = 0;
  std::string group_control, set_control;
  bool in_group = false, in_set = false;
  for (std::size_t n = 1; n + 1 < segments.size(); ++n) {
    const X12Segment& s = segments[n];
    const std::string where = "segment " + std::to_string(n + 1) + " (" + s[0] + "): ";
    if (in_set) ++segments_in_set;
    if (s[0] == "GS") {
      if (in_group) findings.push_back(where + "inside a group");
      in_group = true;
      ++groups;
      sets_in_group = 0;
      group_control = ElementOf(s, 6);
    } else if (s[0] == "GE") {
      if (!in_group || in_set) findings.push_back(where + "out of place");
      if (ElementOf(s, 1) != std::to_string(sets_in_group)) {
        findings.push_back(where + "GE01 " + ElementOf(s, 1) + " for " +
                           std::to_string(sets_in_group) + " sets");
      }
      if (ElementOf(s, 2) != group_control) findings.push_back(where + "GE02 " + ElementOf(s, 2));
      in_group = false;
    } else if (s[0] == "ST") {
      if (!in_group || in_set) findings.push_back(where + "out of place");
      in_set = true;
      ++sets_in_group;
      segments_in_set = 1;
      set_control = ElementOf(s, 2);
    } else if (s[0] == "SE") {
      if (!in_set) findings.push_back(where + "out of place");
      if (ElementOf(s, 1) != std::to_string(segments_in_set)) {
        findings.push_back(where + "SE01 " + ElementOf(s, 1) + " for " +
                           std::to_string(segments_in_set) + " segments");
      }
      if (ElementOf(s, 2) != set_control) findings.push_back(where + "SE02 " + ElementOf(s, 2));
      in_set = false;
    } else if (!in_set && s[0] != "TA1") {
      findings.push_back(where + "outside a transaction set");
    }
    if (s.back().empty()) findings.push_back(where + "ends with a separator");
  }
  if (in_group || in_set) findings.push_back("a group or set is open at IEA");
  const X12Segment& iea = segments.back();
  if (ElementOf(iea, 1) != std::to_string(groups)) {
    findings.push_back("IEA01 " + ElementOf(iea, 1) + " for " + std::to_string(groups) +
                       " groups");
  }
  if (ElementOf(iea, 2) != ElementOf(isa, 13)) findings.push_back("IEA02 " + ElementOf(iea, 2));
  return findings;
}

std::vector<std::string> CheckRemittanceBalance(std::string_view text) {
  std::vector<std::string> findings;
  struct Check {
    bool open = false;
    std::int64_t amount = 0, claims_paid = 0;
  } check;
  struct Claim {
    bool open = false;
    std::string id;
    std::int64_t charge = 0, paid = 0, patient = 0;
    std::int64_t adjusted = 0, patient_adjusted = 0, line_charges = 0;
    int lines = 0;
  } claim;
  struct Line {
    bool open = false;
    std::int64_t charge = 0, paid = 0, adjusted = 0;
  } line;

  auto close_line = [&] {
    if (line.open && line.charge - line.paid != line.adjusted) {
      findings.push_back("claim " + claim.id + " line " + std::to_string(claim.lines) + ": " +
                         Money(line.charge) + " - " + Money(line.paid) + " is not CAS " +
                         Money(line.adjusted));
    }
    line.open = false;
  };
  auto close_claim = [&] {
    close_line();
    if (!claim.open) return;
    const std::string where = "claim " + claim.id + ": ";
    if (claim.charge - claim.paid != claim.adjusted) {
      findings.push_back(where + "CLP03 - CLP04 " + Money(claim.charge - claim.paid) +
                         " is not CAS " + Money(claim.adjusted));
    }
    if (claim.lines > 0 && claim.line_charges != claim.charge) {
      findings.push_back(where + "CLP03 " + Money(claim.charge) + " is not SVC02 " +
                         Money(claim.line_charges));
    }
    if (claim.patient != claim.patient_adjusted) {
      findings.push_back(where + "CLP05 " + Money(claim.patient) + " is not PR " +
                         Money(claim.patient_adjusted));
    }
    claim.open = false;
  };
  auto close_check = [&] {
    close_claim();
    if (check.open && check.amount != check.claims_paid) {
      findings.push_back("BPR02 " + Money(check.amount) + " is not CLP04 " +
                         Money(check.claims_paid));
    }
    check.open = false;
  };

  for (const X12Segment& s : X12Segments(text)) {
    if (s[0] == "BPR") {
      close_check();
      check = {true, Cents(ElementOf(s, 2)), 0};
    } else if (s[0] == "CLP") {
      close_claim();
      claim = {true, ElementOf(s, 1), Cents(ElementOf(s, 3)), Cents(ElementOf(s, 4)),
               Cents(ElementOf(s, 5)), 0, 0, 0, 0};
      check.claims_paid += claim.paid;
    } else if (s[0] == "SVC") {
      close_line();
      ++claim.lines;
      line = {true, Cents(ElementOf(s, 2)), Cents(ElementOf(s, 3)), 0};
      claim.line_charges += line.charge;
    } else if (s[0] == "CAS") {
      for (std::size_t n = 3; n < s.size(); n += 3) {
        const std::int64_t amount = Cents(s[n]);
        claim.adjusted += amount;
        if (line.open) line.adjusted += amount;
        if (ElementOf(s, 1) == "PR") claim.patient_adjusted += amount;
      }
    } else if (s[0] == "SE") {
      close_check();
    }
  }
  close_check();
  return findings;
}

}  // namespace emc::testing
