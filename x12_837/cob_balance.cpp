#include "x12_837/cob_balance.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace emc::x12 {

namespace {

std::vector<std::string> Segments(std::string_view text) {
  std::vector<std::string> segments;
  if (text.find('\f') != std::string_view::npos) {
    // Working file: the segment stands behind the form feed of each line.
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(start, end - start);
      const std::size_t form_feed = line.find('\f');
      if (form_feed != std::string_view::npos) {
        segments.emplace_back(line.substr(form_feed + 1));
      }
      start = end + 2;
    }
    return segments;
  }
  std::string segment;
  for (char c : text) {
    if (c == '~') {
      segments.push_back(segment);
      segment.clear();
    } else if (c != '\r' && c != '\n') {
      segment.push_back(c);
    }
  }
  return segments;
}

std::vector<std::string> Elements(const std::string& segment) {
  std::vector<std::string> elements;
  std::size_t start = 0;
  for (;;) {
    const std::size_t star = segment.find('*', start);
    elements.push_back(segment.substr(start, star - start));
    if (star == std::string::npos) return elements;
    start = star + 1;
  }
}

double Number(const std::vector<std::string>& elements, std::size_t n) {
  return n < elements.size() && !elements[n].empty() ? std::strtod(elements[n].c_str(), nullptr)
                                                     : 0.0;
}

std::int64_t Cents(double amount) { return std::llround(amount * 100.0); }

std::string Text(double amount) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", amount);
  return buffer;
}

// CAS03, CAS06, ... CAS18: the adjustment amounts.
double AdjustmentTotal(const std::vector<std::string>& cas) {
  double total = 0;
  for (std::size_t n = 3; n <= 18; n += 3) total += Number(cas, n);
  return total;
}

struct ServiceLine {
  int number = 0;
  double charge = 0;
  std::optional<double> paid;  // SVD02
  double adjustments = 0;
};

struct Claim {
  std::string id;
  double charge = 0;
  std::optional<double> paid;  // AMT*D of loop 2320
  double adjustments = 0;      // CAS of loop 2320
  std::vector<ServiceLine> lines;
};

void Check(const Claim& claim, std::vector<std::string>& findings) {
  double line_adjustments = 0;
  for (const ServiceLine& line : claim.lines) {
    line_adjustments += line.adjustments;
    if (!line.paid) continue;
    if (Cents(line.charge) != Cents(*line.paid + line.adjustments)) {
      findings.push_back("claim " + claim.id + " line " + std::to_string(line.number) +
                         " (SV102 " + Text(line.charge) + "): SVD02 " + Text(*line.paid) +
                         " + line CAS " + Text(line.adjustments) + " make " +
                         Text(*line.paid + line.adjustments));
    }
  }
  if (!claim.paid) return;
  const double total = *claim.paid + claim.adjustments + line_adjustments;
  if (Cents(claim.charge) != Cents(total)) {
    findings.push_back("claim " + claim.id + " (CLM02 " + Text(claim.charge) + "): AMT*D " +
                       Text(*claim.paid) + " + claim CAS " + Text(claim.adjustments) +
                       " + line CAS " + Text(line_adjustments) + " make " + Text(total));
  }
}

}  // namespace

std::vector<std::string> CheckCobBalance(std::string_view file_text) {
  std::vector<std::string> findings;
  std::optional<Claim> claim;
  for (const std::string& segment : Segments(file_text)) {
    const std::vector<std::string> e = Elements(segment);
    const std::string& id = e[0];
    if (id == "CLM" || id == "HL" || id == "SE") {
      if (claim) Check(*claim, findings);
      claim.reset();
      if (id == "CLM") claim = Claim{e.size() > 1 ? e[1] : "", Number(e, 2), {}, 0, {}};
      continue;
    }
    if (!claim) continue;
    const bool in_lines = !claim->lines.empty();
    if (id == "LX") {
      claim->lines.push_back({static_cast<int>(Number(e, 1)), 0, {}, 0});
    } else if (id == "SV1" && in_lines) {
      claim->lines.back().charge = Number(e, 2);
    } else if (id == "SVD" && in_lines) {
      claim->lines.back().paid = Number(e, 2);
    } else if (id == "CAS") {
      (in_lines ? claim->lines.back().adjustments : claim->adjustments) += AdjustmentTotal(e);
    } else if (id == "AMT" && !in_lines && e.size() > 1 && e[1] == "D") {
      claim->paid = Number(e, 2);
    }
  }
  if (claim) Check(*claim, findings);
  return findings;
}

}  // namespace emc::x12
