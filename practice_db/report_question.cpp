#include "practice_db/report_question.h"

#include "app/ascii_text.h"

namespace emc::db {

std::string DateMDY(const Date& day) {
  if (day.empty()) return "";
  return std::to_string(day.month) + "/" + std::to_string(day.day) + "/" +
         std::to_string(day.year);
}

std::string ExpandToday(std::string_view value, const Date& today) {
  if (app::EqualsIgnoringCase(value, "TODAY")) return DateMDY(today);
  return std::string(value);
}

std::string CutToValueSize(std::string_view value) {
  return std::string(value.substr(0, kQuestionValueSize));
}

}  // namespace emc::db
