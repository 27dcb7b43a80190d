#include "gui/form_progress.h"

#include <chrono>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "comm/transmission_session.h"

namespace emc::gui {

namespace {

constexpr int kTerminalRows = 21;
constexpr int kTerminalColumns = 65;
constexpr QSize kCompactSize(427, 154);
constexpr QSize kDetailedSize(530, 435);
const char* const kLightNames[5] = {"CD", "RD", "SD", "TR", "CS"};

void Light(QLabel* light, bool lit) {
  light->setStyleSheet(lit ? "background: lime; border: 1px solid black;"
                           : "background: maroon; color: white; border: 1px solid black;");
}

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

TformProgress::TformProgress(comm::EventLoop& loop, QWidget* parent)
    : QDialog(parent), loop_(loop) {
  setObjectName("formProgress");
  setWindowTitle("Progress Indicator");
  // No border icons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  bdrProgressMessage_ = new QLabel(this);
  bdrProgressMessage_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* attempts_label = new QLabel("Attempts Left:", this);
  epRetry_ = new QLabel("99", this);
  epRetry_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  epRetry_->setMinimumWidth(30);

  auto* group = new QGroupBox("  Transfer Progress  ", this);
  MeterProgress_ = new QProgressBar(group);
  MeterProgress_->setRange(0, 100);
  MeterProgress_->setTextVisible(false);
  auto* group_layout = new QVBoxLayout(group);
  group_layout->addWidget(MeterProgress_);

  cbRecord_ = new QCheckBox("&Record", this);
  btnAbort_ = new QPushButton("&Abort", this);
  btnDetails_ = new QPushButton("&Show Details", this);

  auto* lights_row = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    lights_[i] = new QLabel(kLightNames[i], this);
    lights_[i]->setAlignment(Qt::AlignCenter);
    lights_[i]->setFixedSize(24, 16);
    Light(lights_[i], false);
    lights_row->addWidget(lights_[i]);
  }
  lights_row->addStretch();

  PanelDetail_ = new QWidget(this);
  TermEMC_ = new QPlainTextEdit(PanelDetail_);
  TermEMC_->setReadOnly(true);
  TermEMC_->setLineWrapMode(QPlainTextEdit::NoWrap);
  TermEMC_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetrics metrics(TermEMC_->font());
  TermEMC_->setMinimumSize(metrics.horizontalAdvance('M') * kTerminalColumns + 24,
                           metrics.lineSpacing() * kTerminalRows / 2);
  auto* status_box = Status_ = new QGroupBox("Protocol Status", PanelDetail_);
  protocolFile_ = new QLabel("File:", status_box);
  protocolBytes_ = new QLabel("Bytes: 0", status_box);
  protocolRate_ = new QLabel("Rate: 0 bytes/s", status_box);
  auto* status_layout = new QHBoxLayout(status_box);
  status_layout->addWidget(protocolFile_);
  status_layout->addWidget(protocolBytes_);
  status_layout->addWidget(protocolRate_);
  auto* detail_layout = new QVBoxLayout(PanelDetail_);
  detail_layout->setContentsMargins(0, 0, 0, 0);
  detail_layout->addLayout(lights_row);
  detail_layout->addWidget(TermEMC_, 1);
  detail_layout->addWidget(status_box);
  PanelDetail_->hide();

  auto* top = new QGridLayout;
  top->addWidget(bdrProgressMessage_, 0, 0, 1, 3);
  top->addWidget(attempts_label, 1, 0);
  top->addWidget(epRetry_, 1, 1);
  top->addWidget(group, 2, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbRecord_);
  buttons->addStretch();
  buttons->addWidget(btnDetails_);
  buttons->addWidget(btnAbort_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  layout->addWidget(PanelDetail_, 1);
  setFixedSize(kCompactSize);

  connect(btnAbort_, &QPushButton::clicked, this, [this] {
    if (session_ && !session_->Abort()) SayWhyItGoesOn();
  });
  connect(btnDetails_, &QPushButton::clicked, this, [this] { ToggleDetails(); });
  connect(cbRecord_, &QCheckBox::toggled, this, [this](bool on) {
    if (session_) session_->SetRecording(on);
  });
}

TformProgress::~TformProgress() { loop_.CancelTimer(pump_); }

void TformProgress::Opened(comm::TransmissionSession& session) {
  session_ = &session;
  // A retry starts afresh, with the details as the person left them.
  QSignalBlocker keep_recording(cbRecord_);
  cbRecord_->setChecked(session.recording());
  ShowTransfer(comm::TransferProgress{});
  MeterProgress_->setValue(0);
  open();
  PumpQtEvents();
}

void TformProgress::Closed() {
  loop_.CancelTimer(pump_);
  pump_ = 0;
  session_ = nullptr;
  if (question_) question_->close();
  QDialog::done(QDialog::Accepted);
}

void TformProgress::PumpQtEvents() {
  QCoreApplication::processEvents();
  // The loop counts nominal time; the pump wants about 30 real milliseconds
  // whatever the loop's speed.
  pump_ = loop_.StartTimer(loop_.Nominal(std::chrono::milliseconds(30)), [this] { PumpQtEvents(); });
}

void TformProgress::ShowStatus(std::string_view text) { bdrProgressMessage_->setText(Text(text)); }

void TformProgress::ShowAttemptsLeft(std::string_view text) { epRetry_->setText(Text(text)); }

void TformProgress::ShowProgress(int position) { MeterProgress_->setValue(position); }

void TformProgress::ShowTerminalText(std::string_view text) {
  QString shown = Text(text);
  shown.remove('\r');
  TermEMC_->moveCursor(QTextCursor::End);
  TermEMC_->insertPlainText(shown);
  TermEMC_->ensureCursorVisible();
}

void TformProgress::ShowLights(const comm::StatusLights& lights) {
  const bool lit[5] = {lights.carrier_detect, lights.receive_data, lights.send_data,
                       lights.terminal_ready, lights.clear_to_send};
  for (int i = 0; i < 5; ++i) Light(lights_[i], lit[i]);
}

void TformProgress::ShowTransfer(const comm::TransferProgress& progress) {
  protocolFile_->setText("File: " + QString::fromStdString(progress.file));
  protocolBytes_->setText("Bytes: " + QString::number(progress.bytes));
  protocolRate_->setText("Rate: " + QString::number(static_cast<qlonglong>(progress.bytes_per_second)) +
                         " bytes/s");
}

void TformProgress::ShowResetting(bool resetting) {
  btnAbort_->setEnabled(!resetting);
  if (resetting) {
    setCursor(Qt::WaitCursor);
  } else {
    unsetCursor();
  }
}

void TformProgress::ToggleDetails() {
  if (PanelDetail_->isHidden()) {
    move(pos() - QPoint(51, 140));
    PanelDetail_->show();
    setFixedSize(kDetailedSize);
    btnDetails_->setText("&Hide Details");
  } else {
    PanelDetail_->hide();
    move(pos() + QPoint(51, 140));
    setFixedSize(kCompactSize);
    btnDetails_->setText("&Show Details");
  }
}

void TformProgress::closeEvent(QCloseEvent* event) {
  // The session closes the window itself when it has ended.
  event->ignore();
  AskToAbort();
}

void TformProgress::reject() { AskToAbort(); }

// Closing the window (its title bar, Escape) aborts the session once the
// person says so, or tells why the session goes on. The boxes do not hold
// up the session's loop: the line is served while they are open.
void TformProgress::AskToAbort() {
  if (!session_ || question_) return;
  if (!session_->abortable()) {
    SayWhyItGoesOn();
    return;
  }
  question_ = new QMessageBox(QMessageBox::Question, windowTitle(),
                              "Do you want to abort this session?",
                              QMessageBox::Yes | QMessageBox::No, this);
  question_->setAttribute(Qt::WA_DeleteOnClose);
  question_->setDefaultButton(QMessageBox::No);
  connect(question_, &QMessageBox::finished, this, [this](int answer) {
    question_ = nullptr;
    if (answer == QMessageBox::Yes && session_ && !session_->Abort()) SayWhyItGoesOn();
  });
  question_->open();
}

void TformProgress::SayWhyItGoesOn() {
  if (question_) return;
  question_ = new QMessageBox(
      QMessageBox::Information, windowTitle(),
      "The session is resetting the modem or logging off and cannot be aborted now; this window "
      "closes by itself when the session has ended.",
      QMessageBox::Ok, this);
  question_->setAttribute(Qt::WA_DeleteOnClose);
  connect(question_, &QMessageBox::finished, this, [this] { question_ = nullptr; });
  question_->open();
}

}  // namespace emc::gui
