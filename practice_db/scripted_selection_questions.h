// The "Data Selection Questions" dialog without a person: for the tests and
// for emctool, where the answers come as option values.
//
// Each answer names the item by its field name ("Chart Number",
// "Insurance Carrier 1", ...; letter case does not matter). Items without an
// answer keep what the window would show them with. The answers then pass
// the window's own OK check; a refused answer shows the window's error
// through the UserInterface and, since a script cannot type again, ends the
// dialog as if the person had cancelled it.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/platform.h"
#include "practice_db/selection_questions.h"
#include "base/user_interface.h"

namespace emc::db {

class ScriptedSelectionQuestions : public SelectionQuestionsDialog {
 public:
  ScriptedSelectionQuestions(base::UserInterface& ui, base::Clock& clock) : ui_(ui), clock_(clock) {}

  // The answer for the item of `field_name`; `to` is used for range items.
  void SetAnswer(std::string field_name, std::string from, std::string to = "");

  // An option value "<field name>=<from>" or "<field name>=<from>..<to>",
  // e.g. "Chart Number=A..B" or "Provider=DR1". False when it has no "=".
  bool AddAnswerOption(std::string_view option);

  // The dialog closes with Cancel without looking at the answers.
  void SetCancel(bool cancel) { cancel_ = cancel; }

  bool Ask(std::vector<TReportQuestion>& items) override;

  int times_asked() const { return times_asked_; }

 private:
  struct Answer {
    std::string field_name;
    std::string from;
    std::string to;
  };

  base::UserInterface& ui_;
  base::Clock& clock_;
  std::vector<Answer> answers_;
  bool cancel_ = false;
  int times_asked_ = 0;
};

}  // namespace emc::db
