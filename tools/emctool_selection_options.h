// The selection answers that emctool's claim commands take as options, in
// place of the "Data Selection Questions" window:
//
//   --chart FROM:TO   --created FROM:TO   --billing-code FROM:TO
//   --provider P      --carrier C
//
// --carrier answers the carrier of the payer billed ("Insurance Carrier 1",
// or "Insurance Carrier 2" in a secondary run). A range without its colon
// is refused with the rest of the command line.

#pragma once

#include <string>
#include <vector>

#include "practice_db/scripted_selection_questions.h"

namespace CLI {
class App;
}

namespace emc::tools {

class SelectionAnswers {
 public:
  // Declares the options on `options`. The parse writes what it finds into
  // this object, which must stay where it is until the parse is over.
  void DeclareOptions(CLI::App& options);

  // Gives the questions every answer taken.
  void AnswerQuestions(db::ScriptedSelectionQuestions& questions, bool secondary) const;

 private:
  struct Answer {
    std::string field;  // "carrier" for the payer's carrier field
    std::string from;
    std::string to;
  };
  std::vector<Answer> answers_;
};

}  // namespace emc::tools
