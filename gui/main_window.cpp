#include "gui/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "gui/help_window.h"
#include "gui/window_width.h"

namespace emc::gui {

namespace {

// The caption without its "&" mnemonic marker, for messages.
QString PlainCaption(const char* caption) { return QString(caption).remove('&'); }

}  // namespace

TformX12main::TformX12main(app::MainWindowState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName("formX12main");
  setWindowTitle(QString::fromStdString(state_.caption()));
  // A fixed dialog with the system menu only: no resizing, no minimising.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  auto* group = new QGroupBox(app::kGroupBoxCaption, this);
  group->setObjectName("GroupBox1");
  Label2_ = new QLabel(QString::fromStdString(state_.receiver_label()), group);
  Label2_->setObjectName("Label2");
  QFont large = Label2_->font();
  large.setBold(true);
  large.setPointSize(large.pointSize() * 2);
  Label2_->setFont(large);
  Label2_->setAlignment(Qt::AlignCenter);
  lbAnsiVersion_ = new QLabel(QString::fromStdString(state_.ansi_version_label()), group);
  lbAnsiVersion_->setObjectName("lbAnsiVersion");
  lbAnsiVersion_->setAlignment(Qt::AlignCenter);
  auto* group_layout = new QVBoxLayout(group);
  group_layout->addWidget(Label2_);
  group_layout->addWidget(lbAnsiVersion_);

  // The buttons in two columns, read row by row in their order.
  auto* grid = new QGridLayout;
  int index = 0;
  for (const app::MainCommandButton& b : app::kMainCommandButtons) {
    auto* button = new QPushButton(b.caption, this);
    button->setObjectName(b.name);
    button->setAutoDefault(false);
    button->setEnabled(state_.IsEnabled(b.command));
    const app::MainCommand command = b.command;
    connect(button, &QPushButton::clicked, this, [this, command] { Run(command); });
    grid->addWidget(button, index / 2, index % 2);
    buttons_[b.command] = button;
    ++index;
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(grid);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // F1 opens the help as "&Help" does.
  auto* help_key = new QShortcut(QKeySequence::HelpContents, this);
  connect(help_key, &QShortcut::activated, this, [this] { ShowHelp(); });
  // The caption "ANSI X12 - Version ..." is wider than the buttons.
  group->setMinimumWidth(WidthForCaption(*this) - layout->contentsMargins().left() -
                         layout->contentsMargins().right());
}

void TformX12main::SetCommandHandler(app::MainCommand command, std::function<void()> handler) {
  handlers_[command] = std::move(handler);
}

QPushButton* TformX12main::Button(app::MainCommand command) const {
  auto it = buttons_.find(command);
  return it == buttons_.end() ? nullptr : it->second;
}

void TformX12main::EndingProgramOnRequest(const std::function<void()>& work) {
  try {
    work();
  } catch (const base::EndProgram& end) {
    // The message has been shown; Qt must not see the exception.
    exit_code_ = end.exit_code();
    hide();
    QCoreApplication::exit(exit_code_);
  }
}

void TformX12main::Run(app::MainCommand command) {
  if (command == app::MainCommand::kClose) {
    close();
    return;
  }
  if (command == app::MainCommand::kHelp) {
    ShowHelp();
    return;
  }
  auto handler = handlers_.find(command);
  if (handler != handlers_.end()) {
    EndingProgramOnRequest(handler->second);
    return;
  }
  for (const app::MainCommandButton& b : app::kMainCommandButtons) {
    if (b.command == command) {
      state_.host().ui.Information(
          ("\"" + PlainCaption(b.caption) + "\" is not available yet.").toStdString());
    }
  }
}

void TformX12main::ShowHelp() {
  const QString path = QString::fromStdString(state_.help_file());
  if (!QFileInfo::exists(path)) {
    state_.host().ui.Error(("Cannot open the help file " + path).toStdString());
    return;
  }
  OpenHelp(state_.help_context(), this);
}

bool TformX12main::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate)
    EndingProgramOnRequest([this] { state_.CheckDataVersion(); });
  return QDialog::event(event);
}

void TformX12main::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace emc::gui
