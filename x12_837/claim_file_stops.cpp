#include "x12_837/claim_file_stops.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

namespace emc::x12 {

namespace {

// The boxes a run shows: the first faults of the practice's values, one
// box each, and the first findings of the program's own, in one box.
constexpr std::size_t kShownStops = 20;
constexpr std::size_t kListedFindings = 20;
// The claims a stop names; the rest are counted.
constexpr std::size_t kNamedClaims = 5;

// The part of a claim a loop writes, as the person knows it.
std::string_view PartOf(std::string_view loop) {
  static const std::map<std::string_view, std::string_view> kParts = {
      {"1000A", "submitter"},
      {"1000B", "receiver"},
      {"2000A", "billing provider"},
      {"2010AA", "billing provider"},
      {"2010AB", "pay-to provider"},
      {"2000B", "subscriber"},
      {"2010BA", "subscriber"},
      {"2010BB", "payer"},
      {"2010BC", "responsible party"},
      {"2000C", "patient"},
      {"2010CA", "patient"},
      {"2300", "claim"},
      {"2305", "home health care plan"},
      {"2310A", "referring provider"},
      {"2310B", "rendering provider"},
      {"2310C", "purchased service provider"},
      {"2310D", "service facility"},
      {"2310E", "supervising provider"},
      {"2320", "other subscriber"},
      {"2330A", "other subscriber"},
      {"2330B", "other payer"},
      {"2400", "service line"},
      {"2410", "drug of a service line"},
      {"2420A", "rendering provider of a service line"},
      {"2420B", "purchased service provider of a service line"},
      {"2430", "other payer's adjudication of a service line"},
  };
  const auto found = kParts.find(loop);
  return found == kParts.end() ? std::string_view("loop") : found->second;
}

// A finding of a value that stands in a claim's loops, or in the billing
// provider loops before a claim.
bool IsOfClaimValue(const ClaimFileFinding& finding) {
  return finding.segment > 0 && !finding.element.empty() && !finding.loop.empty() &&
         finding.loop != "header";
}

// The claim whose segments hold `segment`; null before the first claim.
const ClaimPlace* ClaimOf(const ClaimPlaces& claims, std::size_t segment) {
  const auto after = std::upper_bound(
      claims.begin(), claims.end(), segment,
      [](std::size_t position, const ClaimPlace& place) { return position < place.first_segment; });
  return after == claims.begin() ? nullptr : &*std::prev(after);
}

// "claim 12", "claims 12 and 15", "claims 12, 15, 20, 21, 22 and 3 more".
std::string ClaimsText(const std::vector<std::int64_t>& claims) {
  if (claims.size() == 1) return "claim " + std::to_string(claims.front());
  std::string text = "claims ";
  const std::size_t named = std::min(claims.size(), kNamedClaims);
  for (std::size_t n = 0; n < named; ++n) {
    if (n > 0) text += n + 1 == named && named == claims.size() ? " and " : ", ";
    text += std::to_string(claims[n]);
  }
  if (named < claims.size()) text += " and " + std::to_string(claims.size() - named) + " more";
  return text;
}

// One fault of one patient's values, with every claim it is found in.
struct Stop {
  std::string chart;
  const ClaimFileFinding* finding;
  std::vector<std::int64_t> claims;

  std::string Message() const {
    return "Patient " + chart + ", " + ClaimsText(claims) + ", " +
           std::string(PartOf(finding->loop)) + " (loop " + finding->loop +
           "): " + finding->element + " " + finding->what + ", creation halted.";
  }
};

std::string FindingsMessage(const std::vector<const ClaimFileFinding*>& findings) {
  std::string text = "The claims file did not pass its check before sending:";
  for (std::size_t n = 0; n < findings.size() && n < kListedFindings; ++n) {
    text += "\r\n" + findings[n]->text;
  }
  if (findings.size() > kListedFindings) {
    text += "\r\n... and " + std::to_string(findings.size() - kListedFindings) + " more.";
  }
  return text + "\r\nNo file was kept, creation halted.";
}

}  // namespace

base::RunConditions StopsForFindings(const std::vector<ClaimFileFinding>& findings,
                                     const ClaimPlaces& claims) {
  std::vector<Stop> stops;
  // The stop of a patient, loop, element and fault: its index in `stops`.
  std::map<std::tuple<std::string_view, std::string_view, std::string_view, std::string_view>,
           std::size_t>
      stop_of;
  std::vector<const ClaimFileFinding*> others;
  for (const ClaimFileFinding& finding : findings) {
    const ClaimPlace* place = IsOfClaimValue(finding) ? ClaimOf(claims, finding.segment) : nullptr;
    if (place == nullptr) {
      others.push_back(&finding);
      continue;
    }
    const auto key = std::make_tuple(std::string_view(place->chart), std::string_view(finding.loop),
                                     std::string_view(finding.element),
                                     std::string_view(finding.what));
    const auto [at, added] = stop_of.emplace(key, stops.size());
    if (added) stops.push_back({place->chart, &finding, {}});
    std::vector<std::int64_t>& spoiled = stops[at->second].claims;
    if (spoiled.empty() || spoiled.back() != place->claim) spoiled.push_back(place->claim);
  }

  base::RunConditions conditions;
  for (std::size_t n = 0; n < stops.size() && n < kShownStops; ++n) {
    conditions.push_back({base::MessageKind::kError, stops[n].Message(), stops[n].claims.front()});
  }
  if (stops.size() > kShownStops) {
    conditions.push_back({base::MessageKind::kError,
                          "... and " + std::to_string(stops.size() - kShownStops) +
                              " more values of the practice that a claims file cannot carry, "
                              "creation halted.",
                          0});
  }
  if (!others.empty()) {
    conditions.push_back({base::MessageKind::kError, FindingsMessage(others), 0});
  }
  return conditions;
}

base::RunConditions CheckBuiltClaimFile(const std::filesystem::path& working_file,
                                        const ClaimPlaces& claims, base::TformANSIMain& dialog) {
  if (!dialog.ClaimFileCreated) return {};
  const std::vector<ClaimFileFinding> findings = CheckClaimFile(working_file);
  if (findings.empty()) return {};
  std::error_code ignored;
  std::filesystem::remove(working_file, ignored);
  dialog.ClaimFileCreated = false;
  dialog.NoFileCreated();
  return StopsForFindings(findings, claims);
}

}  // namespace emc::x12
