#include "practice_db/scripted_selection_questions.h"

#include "base/ascii_text.h"
#include "practice_db/selection_question_rows.h"

namespace emc::db {

void ScriptedSelectionQuestions::SetAnswer(std::string field_name, std::string from,
                                           std::string to) {
  answers_.push_back({std::move(field_name), std::move(from), std::move(to)});
}

bool ScriptedSelectionQuestions::AddAnswerOption(std::string_view option) {
  const std::size_t equals = option.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view field = option.substr(0, equals);
  const std::string_view values = option.substr(equals + 1);
  const std::size_t dots = values.find("..");
  if (dots == std::string_view::npos) {
    SetAnswer(std::string(field), std::string(values));
  } else {
    SetAnswer(std::string(field), std::string(values.substr(0, dots)),
              std::string(values.substr(dots + 2)));
  }
  return true;
}

bool ScriptedSelectionQuestions::Ask(std::vector<TReportQuestion>& items) {
  ++times_asked_;
  if (cancel_) return false;
  const std::vector<QuestionRow> rows = BuildQuestionRows(items, clock_.Now().date);
  std::vector<RowAnswer> shown;
  for (const QuestionRow& row : rows) {
    RowAnswer answer{row.from_value, row.to_value};
    for (const Answer& scripted : answers_) {
      if (base::EqualsIgnoringCase(scripted.field_name, items[row.item].FieldName)) {
        answer = {scripted.from, row.range ? scripted.to : std::string()};
      }
    }
    shown.push_back(std::move(answer));
  }
  if (auto problem = CheckAnswers(items, rows, shown)) {
    ui_.ShowMessage(base::MessageKind::kError, problem->message, base::Buttons::kRetry);
    return false;
  }
  WriteAnswers(rows, shown, items);
  return true;
}

}  // namespace emc::db
