#include "tools/emctool_selection_options.h"

#include <CLI/CLI.hpp>

#include <cstddef>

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

void SelectionAnswers::DeclareOptions(CLI::App& options) {
  const auto range = [](const std::string& value) {
    return value.find(':') == std::string::npos ? std::string("not FROM:TO") : std::string();
  };
  for (const Option& option : kOptions) {
    CLI::Option* declared = options.add_option_function<std::string>(
        option.name, [this, &option](const std::string& value) {
          if (!option.range) {
            answers_.push_back({option.field, value, ""});
            return;
          }
          const std::size_t colon = value.find(':');
          answers_.push_back({option.field, value.substr(0, colon), value.substr(colon + 1)});
        });
    if (option.range) declared->check(range);
  }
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
