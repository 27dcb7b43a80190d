// The session window TformProgress ("Progress Indicator"): shows a running
// transmission session and passes the person's clicks back to it.
//
// The session runs its own event loop (comm::EventLoop) while the window is
// open; the window keeps Qt's events flowing from inside that loop with a
// short repeating timer, so buttons, painting and the terminal panel stay
// alive during every wait, pause and transfer.

#pragma once

#include <QDialog>

#include "comm/event_loop.h"
#include "comm/session_view.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace emc::gui {

class TformProgress : public QDialog, public comm::SessionView {
  Q_OBJECT

 public:
  explicit TformProgress(comm::EventLoop& loop, QWidget* parent = nullptr);
  ~TformProgress() override;

  // comm::SessionView
  void Opened(comm::TransmissionSession& session) override;
  void Closed() override;
  void ShowStatus(std::string_view text) override;
  void ShowAttemptsLeft(std::string_view text) override;
  void ShowProgress(int position) override;
  void ShowTerminalText(std::string_view text) override;
  void ShowLights(const comm::StatusLights& lights) override;
  void ShowTransfer(const comm::TransferProgress& progress) override;
  void ShowResetting(bool resetting) override;
  bool WaitsForAbort() const override { return true; }

  QLabel* StatusLine() const { return bdrProgressMessage_; }
  QLabel* AttemptsLeft() const { return epRetry_; }
  QProgressBar* Meter() const { return MeterProgress_; }
  QPlainTextEdit* Terminal() const { return TermEMC_; }
  QPushButton* AbortButton() const { return btnAbort_; }
  QPushButton* DetailsButton() const { return btnDetails_; }
  QCheckBox* RecordBox() const { return cbRecord_; }
  QWidget* DetailPanel() const { return PanelDetail_; }
  QGroupBox* ProtocolStatus() const { return Status_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ToggleDetails();
  void PumpQtEvents();
  void AskToAbort();
  void SayWhyItGoesOn();

  comm::EventLoop& loop_;
  comm::TransmissionSession* session_ = nullptr;
  comm::EventLoop::TimerId pump_ = 0;
  // The open question or notice of a close request, if any.
  QMessageBox* question_ = nullptr;

  QLabel* bdrProgressMessage_ = nullptr;
  QLabel* epRetry_ = nullptr;
  QProgressBar* MeterProgress_ = nullptr;
  QCheckBox* cbRecord_ = nullptr;
  QPushButton* btnAbort_ = nullptr;
  QPushButton* btnDetails_ = nullptr;
  QWidget* PanelDetail_ = nullptr;
  QPlainTextEdit* TermEMC_ = nullptr;
  QLabel* lights_[5] = {};
  QGroupBox* Status_ = nullptr;
  QLabel* protocolFile_ = nullptr;
  QLabel* protocolBytes_ = nullptr;
  QLabel* protocolRate_ = nullptr;
};

}  // namespace emc::gui
