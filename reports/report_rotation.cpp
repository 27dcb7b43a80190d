#include "reports/report_rotation.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii_digits.h"
#include "base/ascii_text.h"
#include "reports/file_moves.h"

namespace emc::reports {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kReportExtension = "RPT";

// A report file: its name without extension and its generation (0 for the
// current ".RPT").
struct ReportGeneration {
  fs::path path;
  std::string stem;
  int generation;
};

bool AllDigits(std::string_view text) { return !text.empty() && base::AllAsciiDigits(text); }

bool StartsWithNumbered(std::string_view upper_stem, std::string_view prefix) {
  return upper_stem.starts_with(prefix) && AllDigits(upper_stem.substr(prefix.size()));
}

// The generation an extension names: "RPT" 0, "RPT1" .. "RPT50"; nothing
// for any other extension, a number out of range included (it is read digit
// by digit, so that no name can overflow it).
std::optional<int> GenerationOf(std::string_view upper_extension) {
  if (!upper_extension.starts_with(kReportExtension)) return std::nullopt;
  const std::string_view digits = upper_extension.substr(kReportExtension.size());
  if (digits.empty()) return 0;
  if (!AllDigits(digits) || digits.front() == '0' || digits.size() > 2) return std::nullopt;
  int generation = 0;
  for (char c : digits) generation = generation * 10 + (c - '0');
  if (generation > kReportGenerations) return std::nullopt;
  return generation;
}

std::optional<ReportGeneration> ParseReportName(const fs::path& path, std::string_view code) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string stem = name.substr(0, dot);
  const std::string upper_stem = base::UpperCaseAscii(stem);
  if (!StartsWithNumbered(upper_stem, base::UpperCaseAscii(code)) &&
      !StartsWithNumbered(upper_stem, "ACK")) {
    return std::nullopt;
  }
  const std::optional<int> generation = GenerationOf(base::UpperCaseAscii(name.substr(dot + 1)));
  if (!generation) return std::nullopt;
  return ReportGeneration{path, stem, *generation};
}

}  // namespace

std::string RetiredReportName(std::string_view report_stem, int generation) {
  std::string name(report_stem);
  name += '.';
  name += kReportExtension;
  if (generation > 0) name += std::to_string(generation);
  return name;
}

void RotateReportFiles(const fs::path& emc_folder, std::string_view receiver_code) {
  std::vector<ReportGeneration> reports;
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(emc_folder, failed)) {
    if (!entry.is_regular_file(failed)) continue;
    if (auto report = ParseReportName(entry.path(), receiver_code)) reports.push_back(*report);
  }
  const bool current = std::any_of(reports.begin(), reports.end(),
                                   [](const ReportGeneration& r) { return r.generation == 0; });
  if (!current) return;
  // Oldest first, so that every new name is free when its turn comes.
  std::sort(reports.begin(), reports.end(), [](const ReportGeneration& a, const ReportGeneration& b) {
    return a.generation > b.generation;
  });
  for (const ReportGeneration& report : reports) {
    if (report.generation == kReportGenerations) {
      RemoveIfPresent(report.path);
    } else {
      MoveFile(report.path, emc_folder / RetiredReportName(report.stem, report.generation + 1));
    }
  }
}

}  // namespace emc::reports
