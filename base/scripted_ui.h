// A UserInterface without a person: for the tests and for emctool.
//
// Every message box is recorded with its kind, its exact text and its
// buttons, and may be echoed to a stream as it is shown. A box with a
// single button ("OK", or a lone "Retry") asks nothing and needs no answer
// (a scripted answer of that very button is taken for it all the same). A question takes the next answer from the queue
// that the caller scripted; when the queue is empty the run stops with
// UnscriptedQuestion, so that a test never passes on an answer it did not
// mean to give. In the "Yes to everything" mode of `emctool --yes` a
// question without a scripted answer gets the affirmative answer instead.
//
// File and folder choices come from their own queues in the same way; they
// have no affirmative answer, so an empty queue always stops the run.

#pragma once

#include <deque>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/user_interface.h"

namespace emc::base {

// A question (or a file or folder choice) that the script did not answer.
class UnscriptedQuestion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ScriptedUserInterface : public UserInterface {
 public:
  struct Message {
    MessageKind kind;
    std::string text;
    Buttons buttons;
    Answer answer;
  };

  ScriptedUserInterface() = default;

  // Answers for the questions to come, in order.
  void QueueAnswer(Answer answer) { answers_.push_back(answer); }
  void QueueFile(std::string path) { files_.push_back(std::move(path)); }
  void QueueFolder(std::string path) { folders_.push_back(std::move(path)); }

  // Questions without a scripted answer get Yes (Yes/No boxes) or OK
  // (OK/Cancel). A Retry/Cancel box gets Cancel: a headless run must not
  // retry a failed transmission for ever.
  void SetAnswerYesToEverything(bool on) { yes_to_everything_ = on; }

  // Writes each message, as "<kind>: <text>", to `out` (nullptr: nowhere).
  void SetEcho(std::ostream* out) { echo_ = out; }

  const std::vector<Message>& messages() const { return messages_; }
  // The texts of the messages shown, in order.
  std::vector<std::string> MessageTexts() const;
  bool busy() const { return busy_; }
  // Scripted answers that nothing asked for.
  std::size_t UnusedAnswers() const { return answers_.size(); }
  // The captions of the file choices asked for, in order.
  const std::vector<std::string>& file_captions() const { return file_captions_; }

  Answer ShowMessage(MessageKind kind, std::string_view text, Buttons buttons) override;
  std::string ChooseFile(std::string_view caption, std::string_view folder,
                         std::string_view filter) override;
  std::string ChooseFolder(std::string_view caption, std::string_view start_folder) override;
  void BeginProgress(std::string_view /*caption*/, int /*maximum*/) override {}
  void SetProgress(int /*position*/, std::string_view /*text*/) override {}
  void EndProgress() override {}
  void SetBusyCursor(bool busy) override { busy_ = busy; }
  void ProcessEvents() override {}

 private:
  Answer AnswerFor(std::string_view text, Buttons buttons);

  std::deque<Answer> answers_;
  std::deque<std::string> files_;
  std::deque<std::string> folders_;
  std::vector<Message> messages_;
  std::vector<std::string> file_captions_;
  bool yes_to_everything_ = false;
  bool busy_ = false;
  std::ostream* echo_ = nullptr;
};

// "Error", "Warning", "Information" or "Confirmation".
std::string_view MessageKindName(MessageKind kind);

}  // namespace emc::base
