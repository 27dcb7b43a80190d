// What the "Data Selection Questions" dialog shows for each asked selection
// item, and how it checks and takes back the person's answers.
//
// The Qt window (gui/form_rep_questions.h) and the scripted dialog
// (scripted_selection_questions.h) both build their rows here and run the
// same OK check, so a headless run refuses exactly what the window refuses.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"
#include "practice_db/report_question.h"

namespace emc::db {

inline constexpr std::string_view kSelectionQuestionsCaption = "Data Selection Questions";
inline constexpr std::string_view kSelectionQuestionsNote =
    "NOTE: A blank field indicates no limitation, all records will be included.";
inline constexpr std::string_view kRangeOrderError =
    "The beginning value is greater than the ending value";
// The label between the two controls of a range row.
inline constexpr std::string_view kRangeToLabel = " to ";

// Geometry, in pixels from the dialog's top left.
inline constexpr int kFirstRowTop = 20;
inline constexpr int kRowPitch = 25;
inline constexpr int kFromControlLeft = 185;
inline constexpr int kToControlLeft = 309;
// The dialog fits its rows up to fifteen of them; beyond that it keeps the
// height of fifteen.
int SelectionDialogHeight(std::size_t row_count);

// A drop-down list of the records of a practice table from which the person
// picks a code. Widths are in characters.
struct LookupColumn {
  std::string_view field;
  int width;
};
struct LookupList {
  std::string_view table_file;   // opened on the program's connection
  std::string_view index;        // "" for the table's natural order
  std::string_view value_field;  // what the list returns
  std::vector<LookupColumn> columns;
};

// The lookup list for a field of a table ("qzcla.adt" and "Provider"), or
// nullptr when such a field is typed into a plain text box.
const LookupList* LookupListFor(std::string_view table_file, std::string_view field_name);

enum class QuestionControl { kTextBox, kLookupList, kDateBox };

struct QuestionRow {
  std::size_t item = 0;  // position of its item in the item list
  int top = 0;
  bool range = false;    // two controls: from and to
  QuestionControl control = QuestionControl::kTextBox;
  const LookupList* lookup = nullptr;  // for kLookupList
  std::string label;       // before the first control, e.g. "Chart Number Range:"
  std::string from_value;  // shown in the first control
  std::string to_value;    // shown in the second control of a range row
};

// One row per item with Ask, in list order; "TODAY" shows as `today`.
std::vector<QuestionRow> BuildQuestionRows(const std::vector<TReportQuestion>& items,
                                           const base::Date& today);

// What the person left in a row's controls (`to` only for range rows).
struct RowAnswer {
  std::string from;
  std::string to;
};

// The first answer that OK refuses: the row, the control that gets the
// focus, and the error to show (with a Retry button).
struct AnswerProblem {
  std::size_t row = 0;
  bool in_to_control = false;
  std::string message;
};

// The OK check, row by row: a value that cannot stand in a filter (see
// practice_db/selection_filter.h) is refused in its own control; then a
// range whose two ends are filled must not begin after it ends (dates by
// date, numbers by value, texts by plain, case-sensitive character order),
// else kRangeOrderError with the focus on the beginning. Empty ends are
// never refused. `answers` has one entry per row.
std::optional<AnswerProblem> CheckAnswers(const std::vector<TReportQuestion>& items,
                                          const std::vector<QuestionRow>& rows,
                                          const std::vector<RowAnswer>& answers);

// Writes the answers back into their items, each cut to 30 characters.
void WriteAnswers(const std::vector<QuestionRow>& rows, const std::vector<RowAnswer>& answers,
                  std::vector<TReportQuestion>& items);

}  // namespace emc::db
