// The "Data Selection Questions" dialog as the claim selection sees it.
//
// The claim selection builds its selection items and hands them to a
// dialog, which shows every item whose Ask is set and lets the person narrow
// the run. The Qt window and the scripted answers of the tests and emctool
// both implement this interface and run the same checks (question_rows.h).

#pragma once

#include <vector>

#include "practice_db/report_question.h"

namespace emc::db {

class SelectionQuestionsDialog {
 public:
  virtual ~SelectionQuestionsDialog() = default;

  // Shows the asked items. On OK writes the answers into FromValue and
  // ToValue (each at most 30 characters) and returns true. On Cancel returns
  // false and leaves every item as it was.
  virtual bool Ask(std::vector<TReportQuestion>& items) = 0;
};

}  // namespace emc::db
