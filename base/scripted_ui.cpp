#include "base/scripted_ui.h"

#include <ostream>

namespace emc::base {

std::string_view MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::kError: return "Error";
    case MessageKind::kWarning: return "Warning";
    case MessageKind::kInformation: return "Information";
    case MessageKind::kConfirmation: return "Confirmation";
    case MessageKind::kPlain: return "Message";
  }
  return "Message";
}

std::vector<std::string> ScriptedUserInterface::MessageTexts() const {
  std::vector<std::string> texts;
  for (const Message& m : messages_) texts.push_back(m.text);
  return texts;
}

Answer ScriptedUserInterface::AnswerFor(std::string_view text, Buttons buttons) {
  // A box with a single button asks nothing; a script that answers it all
  // the same (with that button) has its answer taken here, so that the
  // answer does not land on the next question.
  if (buttons == Buttons::kOk || buttons == Buttons::kRetry) {
    const Answer only = buttons == Buttons::kOk ? Answer::kOk : Answer::kRetry;
    if (!answers_.empty() && answers_.front() == only) answers_.pop_front();
    return only;
  }
  if (!answers_.empty()) {
    Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  if (yes_to_everything_) {
    switch (buttons) {
      case Buttons::kYesNo:
      case Buttons::kYesNoDefaultNo:
      case Buttons::kYesNoCancel:
      case Buttons::kYesNoNoToAllYesToAll: return Answer::kYes;
      case Buttons::kOkCancel: return Answer::kOk;
      case Buttons::kAbortRetry: return Answer::kAbort;
      case Buttons::kOk:
      case Buttons::kRetry: break;
    }
  }
  throw UnscriptedQuestion("no scripted answer for the question: " + std::string(text));
}

Answer ScriptedUserInterface::ShowMessage(MessageKind kind, std::string_view text,
                                          Buttons buttons) {
  if (echo_) *echo_ << MessageKindName(kind) << ": " << text << std::endl;
  // Recorded before answering, so that a failed run still shows the question.
  messages_.push_back(Message{kind, std::string(text), buttons, Answer::kCancel});
  Answer answer = AnswerFor(text, buttons);
  messages_.back().answer = answer;
  return answer;
}

std::string ScriptedUserInterface::ChooseFile(std::string_view caption,
                                              std::string_view /*folder*/,
                                              std::string_view /*filter*/) {
  file_captions_.emplace_back(caption);
  if (files_.empty())
    throw UnscriptedQuestion("no scripted file for: " + std::string(caption));
  std::string path = std::move(files_.front());
  files_.pop_front();
  return path;
}

std::string ScriptedUserInterface::ChooseFolder(std::string_view caption,
                                                std::string_view /*start_folder*/) {
  if (folders_.empty())
    throw UnscriptedQuestion("no scripted folder for: " + std::string(caption));
  std::string path = std::move(folders_.front());
  folders_.pop_front();
  return path;
}

}  // namespace emc::base
