#include "gui/form_later.h"

#include <optional>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/help_topics.h"
#include "gui/help_window.h"
#include "gui/wall_clock_timer.h"

namespace emc::gui {

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString SpinName(const char* box_name, bool up) {
  return QString(box_name) + (up ? "Up" : "Down");
}

}  // namespace

FormLater::FormLater(app::TformLater& state, QWidget* parent) : QDialog(parent), state_(state) {
  setObjectName("TformLater");
  setWindowTitle(Text(app::kSendLaterWindowCaption));

  auto* current = new QLineEdit(this);
  current->setObjectName("edCurrent");
  current->setReadOnly(true);
  current->setFocusPolicy(Qt::NoFocus);
  current->setMinimumWidth(current->fontMetrics().horizontalAdvance("00/00/0000 00:00:00 AM") + 16);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Current Date/Time:", this), 0, 0);
  grid->addWidget(current, 0, 1);
  grid->addWidget(new QLabel("DateTo Send:", this), 1, 0);
  grid->addWidget(SpinBox("edDate", "00/00/0000", [this](bool up) { state_.SpinDate(up); }), 1, 1);
  grid->addWidget(new QLabel("Hour To Send:", this), 2, 0);
  auto* hour_row = new QHBoxLayout;
  hour_row->addWidget(SpinBox("edHour", "00", [this](bool up) { state_.SpinHour(up); }));
  hour_row->addWidget(SpinBox("edM", "PM", [this](bool) { state_.SpinM(); }));
  hour_row->addStretch();
  grid->addLayout(hour_row, 2, 1);
  grid->addWidget(new QLabel("Minute To Send:", this), 3, 0);
  grid->addWidget(SpinBox("edMinute", "00", [this](bool up) { state_.SpinMinute(up); }), 3, 1);
  Box("edDate")->setMaxLength(10);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName("btnOK");
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  cancel_->setObjectName("btnCancel");
  connect(ok_, &QPushButton::clicked, this, &FormLater::btnOKClick);
  connect(cancel_, &QPushButton::clicked, this, &FormLater::reject);

  lbWaiting_ = new QLabel(this);
  lbWaiting_->setObjectName("lbWaiting");
  lbWaiting_->hide();
  QFont bold = lbWaiting_->font();
  bold.setBold(true);
  lbWaiting_->setFont(bold);

  TmrSendLater_ = new WallClockTimer(this);
  connect(TmrSendLater_, &WallClockTimer::rang, this, &FormLater::TmrSendLaterTimer);
  tick_ = new QTimer(this);
  tick_->setInterval(1000);
  connect(tick_, &QTimer::timeout, this, [this] {
    state_.RefreshNow();
    ShowBoxes();
  });
  tick_->start();

  AddHelpKey(this, app::kHelpSendLater);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lbWaiting_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ShowBoxes();
}

QWidget* FormLater::SpinBox(const char* name, const char* widest,
                            std::function<void(bool up)> spin) {
  auto* holder = new QWidget(this);
  auto* box = new QLineEdit(holder);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setToolTip("Up and Down change it");
  box->installEventFilter(this);
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(widest) + 16);
  auto* arrows = new QVBoxLayout;
  arrows->setSpacing(0);
  for (const bool up : {true, false}) {
    auto* arrow = new QToolButton(holder);
    arrow->setObjectName(SpinName(name, up));
    arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    arrow->setAutoRepeat(true);
    arrow->setFixedSize(18, 11);
    arrow->setFocusPolicy(Qt::NoFocus);
    connect(arrow, &QToolButton::clicked, this, [this, spin, up] {
      spin(up);
      ShowBoxes();
    });
    arrows->addWidget(arrow);
  }
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  row->addWidget(box);
  row->addLayout(arrows);
  row->addStretch();
  return holder;
}

QLineEdit* FormLater::Box(const char* name) const { return findChild<QLineEdit*>(name); }

QToolButton* FormLater::Spin(const char* box_name, bool up) const {
  return findChild<QToolButton*>(SpinName(box_name, up));
}

bool FormLater::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box == nullptr || box->objectName() == "edCurrent" || state_.waiting()) {
    return QDialog::eventFilter(watched, event);
  }
  std::optional<bool> up;
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up) up = true;
    if (key == Qt::Key_Down) up = false;
  } else if (event->type() == QEvent::Wheel) {
    const int steps = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (steps != 0) up = steps > 0;
  }
  if (!up) return QDialog::eventFilter(watched, event);
  Spin(box->objectName().toUtf8().constData(), *up)->click();
  return true;
}

void FormLater::ShowBoxes() {
  Box("edCurrent")->setText(Text(state_.edCurrent));
  Box("edDate")->setText(Text(state_.edDate));
  Box("edHour")->setText(Text(state_.edHour));
  Box("edM")->setText(Text(state_.edM));
  Box("edMinute")->setText(Text(state_.edMinute));
  // While waiting the moment is fixed: only Cancel is left to press.
  const bool waiting = state_.waiting();
  lbWaiting_->setText(Text(state_.WaitingText()));
  lbWaiting_->setVisible(waiting);
  ok_->setEnabled(!waiting);
  for (QToolButton* arrow : findChildren<QToolButton*>()) arrow->setEnabled(!waiting);
}

void FormLater::btnOKClick() {
  if (!state_.btnOKClick()) return;
  if (state_.result()) {
    accept();
    return;
  }
  ShowBoxes();
  cancel_->setFocus();
  TmrSendLater_->Start(state_.moment());
  // The program waits out of the way; the claim run brings the main window
  // back once the moment has come.
  if (parentWidget()) parentWidget()->window()->showMinimized();
  showMinimized();
}

void FormLater::TmrSendLaterTimer() {
  if (!state_.waiting()) return;
  const bool moment_has_come = state_.TmrSendLaterTimer();
  ShowBoxes();
  if (moment_has_come) {
    TmrSendLater_->Stop();
    tick_->stop();
    accept();
  } else {
    TmrSendLater_->Start(state_.moment());
  }
}

void FormLater::reject() {
  TmrSendLater_->Stop();
  tick_->stop();
  state_.Cancel();
  QDialog::reject();
}

}  // namespace emc::gui
