// What the claims logic asks of the person at the workstation.
//
// The logic never includes a window system. Every message box, dialog and
// progress display goes through this interface: the Qt front end shows real
// windows, tests and emctool answer from a script and record what was shown.

#pragma once

#include <string>
#include <string_view>

namespace emc::base {

// The kind of a message box decides its icon and title; a plain box has
// neither icon nor a kind's title.
enum class MessageKind { kError, kWarning, kInformation, kConfirmation, kPlain };

// The buttons a message box offers. kYesNoNoToAllYesToAll asks about one
// item of many: "No to All" and "Yes to All" answer it and every later one.
// kYesNoDefaultNo is Yes and No with No the default button, for a question
// whose Yes destroys something: Enter must not do it.
enum class Buttons {
  kOk, kOkCancel, kYesNo, kYesNoCancel, kRetry, kAbortRetry, kYesNoNoToAllYesToAll,
  kYesNoDefaultNo
};

// The button the person pressed (kCancel also for closing the box).
enum class Answer { kOk, kCancel, kYes, kNo, kRetry, kAbort, kNoToAll, kYesToAll };

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // Shows a modal message box with exactly `text` and returns the answer.
  virtual Answer ShowMessage(MessageKind kind, std::string_view text,
                             Buttons buttons) = 0;

  // Convenience forms of ShowMessage.
  void Error(std::string_view text) { ShowMessage(MessageKind::kError, text, Buttons::kOk); }
  void Information(std::string_view text) {
    ShowMessage(MessageKind::kInformation, text, Buttons::kOk);
  }
  bool AskYesNo(std::string_view text) {
    return ShowMessage(MessageKind::kConfirmation, text, Buttons::kYesNo) == Answer::kYes;
  }
  bool AskYesNoDefaultNo(std::string_view text) {
    return ShowMessage(MessageKind::kConfirmation, text, Buttons::kYesNoDefaultNo) ==
           Answer::kYes;
  }

  // The open-file dialog: starts in `folder`, offers `filter` (e.g.
  // "All files (*.*)|*.*"). Returns the chosen path, or "" when cancelled.
  virtual std::string ChooseFile(std::string_view caption, std::string_view folder,
                                 std::string_view filter) = 0;

  // The folder chooser. Returns the chosen folder, or "" when cancelled.
  virtual std::string ChooseFolder(std::string_view caption,
                                   std::string_view start_folder) = 0;

  // Long work: a waiting window with a caption, a line of text and a bar
  // from 0 to `maximum`. Progress keeps the window alive (the claims logic
  // runs on the user-interface thread). EndProgress closes it.
  virtual void BeginProgress(std::string_view caption, int maximum) = 0;
  virtual void SetProgress(int position, std::string_view text) = 0;
  virtual void EndProgress() = 0;

  // The hourglass cursor while busy.
  virtual void SetBusyCursor(bool busy) = 0;

  // Lets pending window events run during long work.
  virtual void ProcessEvents() = 0;
};

}  // namespace emc::base
