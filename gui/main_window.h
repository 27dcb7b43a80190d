// The main window TformX12main: a small fixed dialog with the receiver's
// name in a group box and the eight command buttons.
//
// Everything the window shows and enables comes from app::MainWindowState;
// the window only lays it out and passes clicks on. The claim-run,
// download and report commands are plugged in with SetCommandHandler; a
// command without a handler says that it is not available yet.

#pragma once

#include <functional>
#include <map>

#include <QDialog>

#include "app/startup.h"

class QLabel;
class QPushButton;

namespace emc::gui {

class TformX12main : public QDialog {
  Q_OBJECT

 public:
  explicit TformX12main(app::MainWindowState& state, QWidget* parent = nullptr);

  void SetCommandHandler(app::MainCommand command, std::function<void()> handler);

  QPushButton* Button(app::MainCommand command) const;
  QLabel* ReceiverLabel() const { return Label2_; }
  QLabel* AnsiVersionLabel() const { return lbAnsiVersion_; }

  // The code with which the program ends after a failed activation check
  // (0 while none failed).
  int exit_code() const { return exit_code_; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Run(app::MainCommand command);
  void ShowHelp();
  // Runs `work`; an EndProgram from it ends the program with its code.
  void EndingProgramOnRequest(const std::function<void()>& work);

  app::MainWindowState& state_;
  QLabel* Label2_ = nullptr;
  QLabel* lbAnsiVersion_ = nullptr;
  std::map<app::MainCommand, QPushButton*> buttons_;
  std::map<app::MainCommand, std::function<void()>> handlers_;
  int exit_code_ = 0;
};

}  // namespace emc::gui
