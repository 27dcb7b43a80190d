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

// A report file: its name without extension and its generation (0 for the
// current ".RPT").
struct ReportGeneration {
  fs::path path;
  std::string stem;
  int generation;
};

bool AllDigits(std::string_view text) { return !text.empty() && base::AllAsciiDigits(text); }

std::optional<ReportGeneration> ParseReportName(const fs::path& path, std::string_view code) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string stem = name.substr(0, dot);
  const std::string extension = base::UpperCaseAscii(name.substr(dot + 1));
  const std::string upper_stem = base::UpperCaseAscii(stem);
  const bool report_stem =
      (upper_stem.rfind(base::UpperCaseAscii(code), 0) == 0 && AllDigits(upper_stem.substr(code.size()))) ||
      (upper_stem.rfind("ACK", 0) == 0 && AllDigits(upper_stem.substr(3)));
  if (!report_stem) return std::nullopt;
  if (extension == "RPT") return ReportGeneration{path, stem, 0};
  if (extension == "OLD") return ReportGeneration{path, stem, 1};
  if (extension.rfind("OLD", 0) == 0 && AllDigits(extension.substr(3))) {
    const int generation = std::stoi(extension.substr(3));
    if (generation >= 2 && generation <= kReportGenerations) return ReportGeneration{path, stem, generation};
  }
  return std::nullopt;
}

fs::path GenerationPath(const fs::path& folder, const std::string& stem, int generation) {
  return folder / (stem + (generation == 1 ? ".OLD" : ".OLD" + std::to_string(generation)));
}

}  // namespace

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
      MoveFile(report.path, GenerationPath(emc_folder, report.stem, report.generation + 1));
    }
  }
}

}  // namespace emc::reports
