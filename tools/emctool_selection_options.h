// The selection answers that emctool's claim commands take as options, in
// place of the "Data Selection Questions" window:
//
//   --chart FROM:TO   --created FROM:TO   --billing-code FROM:TO
//   --provider P      --carrier C
//
// --carrier answers the carrier of the payer billed ("Insurance Carrier 1",
// or "Insurance Carrier 2" in a secondary run).

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "practice_db/scripted_selection_questions.h"

namespace emc::tools {

inline constexpr char kSelectionOptionsUsage[] =
    "[--chart FROM:TO] [--created FROM:TO] [--billing-code FROM:TO]\n"
    "      [--provider P] [--carrier C]";

class SelectionAnswers {
 public:
  enum class Taken { kNotASelectionOption, kTaken, kMalformed };

  // Looks at args[i]: takes it and its value (advancing i past the value)
  // when it is a selection option.
  Taken Take(const std::vector<std::string>& args, std::size_t& i);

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
