#include "practice_db/report_question.h"

#include "base/ascii_text.h"

namespace emc::db {

std::string DateMDY(const base::Date& day) {
  if (day.empty()) return "";
  return std::to_string(day.month) + "/" + std::to_string(day.day) + "/" +
         std::to_string(day.year);
}

std::string ExpandToday(std::string_view value, const base::Date& today) {
  if (base::EqualsIgnoringCase(value, "TODAY")) return DateMDY(today);
  return std::string(value);
}

std::string CutToValueSize(std::string_view value) {
  return std::string(value.substr(0, kQuestionValueSize));
}

}  // namespace emc::db
