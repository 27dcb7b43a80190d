#include "reports/filed_names.h"

namespace emc::reports {

std::filesystem::path NumberedPath(const std::filesystem::path& base, int n,
                                   std::string_view extension) {
  std::string name = base.string();
  name += std::to_string(n);
  name += extension;
  return name;
}

std::string DatedStem(const base::DateTime& now) {
  const int day_of_year =
      now.date.SerialDay() - base::Date{now.date.year, 1, 1}.SerialDay() + 1;
  return std::to_string(day_of_year) + std::to_string(now.hour) + std::to_string(now.minute);
}

std::filesystem::path FreeDatedPath(const std::filesystem::path& folder, std::string_view prefix,
                                    std::string_view stem, int first, std::string_view extension) {
  for (int n = first;; ++n) {
    std::filesystem::path candidate =
        folder / (std::string(prefix) + std::string(stem) + std::to_string(n) + std::string(extension));
    std::error_code ignored;
    if (!std::filesystem::exists(candidate, ignored)) return candidate;
  }
}

std::string StoredNameOf(std::string_view received_name) {
  const std::size_t cut = received_name.find_last_of("\\/");
  std::string_view last = cut == std::string_view::npos ? received_name : received_name.substr(cut + 1);
  if (last == "." || last == "..") return "";
  return std::string(last);
}

}  // namespace emc::reports
