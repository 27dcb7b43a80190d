#include "tools/emctool_selection_options.h"

namespace emc::tools {

namespace {

struct Option {
  const char* name;
  const char* field;
  bool range;  // FROM:TO
};

constexpr Option kOptions[] = {
    {"--chart", "Chart Number", true},      {"--created", "Date Created", true},
    {"--billing-code", "Billing Code", true}, {"--provider", "Provider", false},
    {"--carrier", "carrier", false},
};

}  // namespace

SelectionAnswers::Taken SelectionAnswers::Take(const std::vector<std::string>& args,
                                               std::size_t& i) {
  for (const Option& option : kOptions) {
    if (args[i] != option.name) continue;
    if (i + 1 == args.size()) return Taken::kMalformed;
    const std::string& value = args[++i];
    if (!option.range) {
      answers_.push_back({option.field, value, ""});
      return Taken::kTaken;
    }
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) return Taken::kMalformed;
    answers_.push_back({option.field, value.substr(0, colon), value.substr(colon + 1)});
    return Taken::kTaken;
  }
  return Taken::kNotASelectionOption;
}

void SelectionAnswers::AnswerQuestions(db::ScriptedSelectionQuestions& questions,
                                       bool secondary) const {
  for (const Answer& answer : answers_) {
    const std::string field = answer.field != "carrier" ? answer.field
                              : secondary               ? "Insurance Carrier 2"
                                                        : "Insurance Carrier 1";
    questions.SetAnswer(field, answer.from, answer.to);
  }
}

}  // namespace emc::tools
