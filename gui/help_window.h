// The program's help window: the HTML pages of the help folder
// (app/help_topics.h) in a browser of the program's own, so that the help
// reads the same on any workstation, with or without a desktop browser.
// Links between the pages work; Back, Forward and Contents go with them.
//
// One help window serves the program. It opens over the window that asked
// for it, so that a modal window's help can be read and used while that
// window waits.

#pragma once

#include <string>

#include <QDialog>

class QPushButton;
class QTextBrowser;

namespace emc::gui {

class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  HelpWindow(const QString& folder, QWidget* parent = nullptr);

  // Shows the page of `topic`.
  void ShowTopic(int topic);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QString folder_;
  QTextBrowser* browser_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
};

// The folder of the help pages; set once, as the program starts.
void SetHelpFolder(const std::string& folder);

// Opens the help at the page of `topic`, over `over` (the window asking;
// nullptr for none).
void OpenHelp(int topic, QWidget* over = nullptr);

// The help window as it is open now, or nullptr.
HelpWindow* OpenHelpWindow();

// F1 in `window` opens the help at its topic.
void AddHelpKey(QWidget* window, int topic);

}  // namespace emc::gui
