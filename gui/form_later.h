// The send-later window "Send Later": the current date and time, ticking
// each second, the date, hour, minute and AM/PM to send at, each changed
// only by its spin buttons or, in the box that has the focus, by the Up and
// Down keys and the mouse wheel, and OK and Cancel. It shows and sets an
// app::TformLater, which holds the window's rules.
//
// OK starts the wait: the window and the main window behind it minimise and
// the program sleeps until the chosen moment (a wall-clock timer, no
// polling); restored, the window says "Waiting until ..." with the moment
// and keeps the time it was given. On every wake-up the window asks its
// TformLater whether the moment has come and closes with OK once it has; a
// moment that has passed is sent at once once the person says so. Cancel,
// or closing the window, ends the wait with nothing sent.

#pragma once

#include <functional>

#include <QDialog>

#include "app/send_later.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace emc::gui {

class WallClockTimer;

class FormLater : public QDialog {
  Q_OBJECT

 public:
  explicit FormLater(app::TformLater& state, QWidget* parent = nullptr);

  QLineEdit* Box(const char* name) const;
  // The up (true) or down (false) spin button of a box.
  QToolButton* Spin(const char* box_name, bool up) const;
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  // "Waiting until ..." while waiting, hidden before.
  QLabel* WaitingLine() const { return lbWaiting_; }
  const WallClockTimer* Timer() const { return TmrSendLater_; }

  // A wake-up of the wait: closes with OK once the moment has come, else
  // sleeps again until it.
  void TmrSendLaterTimer();

 protected:
  void reject() override;
  // Up and Down in a box, and the wheel over it, turn its spin buttons.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A read-only box named `name`, as wide as `widest`, with its up and
  // down spin buttons.
  QWidget* SpinBox(const char* name, const char* widest, std::function<void(bool up)> spin);
  void btnOKClick();
  void ShowBoxes();

  app::TformLater& state_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QLabel* lbWaiting_ = nullptr;
  WallClockTimer* TmrSendLater_ = nullptr;
  // Ticks "Current Date/Time:" while the window is open; the wait itself
  // never depends on it.
  QTimer* tick_ = nullptr;
};

}  // namespace emc::gui
