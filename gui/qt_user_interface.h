// The UserInterface of the Qt front end: message boxes, the open-file and
// folder dialogs, the progress window and the hourglass cursor.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QString>

#include "base/user_interface.h"

class QProgressDialog;
class QWidget;

namespace emc::gui {

// A filter written as "All files (*.*)|*.*|Text (*.txt)|*.txt" (pairs of a
// description and patterns) in the form QFileDialog takes:
// "All files (*.*);;Text (*.txt)". The description carries the patterns
// already in every filter the program uses, so only the descriptions are
// kept; a description without a pattern list in parentheses gets the
// patterns appended.
QString QtFileFilter(std::string_view filter);

class QtUserInterface : public base::UserInterface {
 public:
  QtUserInterface();
  ~QtUserInterface() override;

  // The window over which boxes and dialogs open (nullptr: centred on the
  // screen).
  void SetParentWindow(QWidget* parent) { parent_ = parent; }

  base::Answer ShowMessage(base::MessageKind kind, std::string_view text,
                          base::Buttons buttons) override;
  std::string ChooseFile(std::string_view caption, std::string_view folder,
                         std::string_view filter) override;
  std::string ChooseFolder(std::string_view caption, std::string_view start_folder) override;
  void BeginProgress(std::string_view caption, int maximum) override;
  void SetProgress(int position, std::string_view text) override;
  void EndProgress() override;
  void SetBusyCursor(bool busy) override;
  void ProcessEvents() override;

 private:
  QWidget* parent_ = nullptr;
  std::unique_ptr<QProgressDialog> progress_;
  bool busy_ = false;
};

}  // namespace emc::gui
