#include "practice_db/report_question.h"

#include <cctype>

namespace emc::db {

std::string DateMDY(const Date& day) {
  if (day.empty()) return "";
  return std::to_string(day.month) + "/" + std::to_string(day.day) + "/" +
         std::to_string(day.year);
}

std::string ExpandToday(std::string_view value, const Date& today) {
  static constexpr std::string_view kToday = "TODAY";
  if (value.size() == kToday.size()) {
    bool same = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(value[i])) != kToday[i]) same = false;
    }
    if (same) return DateMDY(today);
  }
  return std::string(value);
}

std::string CutToValueSize(std::string_view value) {
  return std::string(value.substr(0, kQuestionValueSize));
}

}  // namespace emc::db
