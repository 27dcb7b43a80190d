#include "gui/help_window.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "app/help_topics.h"

namespace emc::gui {

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString& HelpFolder() {
  static QString folder;
  return folder;
}

QPointer<HelpWindow>& TheHelpWindow() {
  static QPointer<HelpWindow> window;
  return window;
}

}  // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* parent) : QDialog(parent), folder_(folder) {
  setObjectName("HelpWindow");
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName("brwHelp");
  browser_->setSearchPaths({folder_});
  browser_->setOpenExternalLinks(true);
  // The pages link their style sheet for any browser; this one takes it as
  // the document's own.
  QFile style(QDir(folder_).filePath("help.css"));
  if (style.open(QIODevice::ReadOnly)) {
    browser_->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
  }

  back_ = new QPushButton("&Back", this);
  forward_ = new QPushButton("&Forward", this);
  auto* contents = new QPushButton("C&ontents", this);
  auto* close = new QPushButton("&Close", this);
  for (QPushButton* button : {back_, forward_, contents, close}) button->setAutoDefault(false);
  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(app::kHelpMainWindow); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    setWindowTitle("EMCDX12 Help - " + browser_->documentTitle());
  });
  back_->setEnabled(false);
  forward_->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {back_, forward_, contents}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);
  resize(760, 620);
}

void HelpWindow::ShowTopic(int topic) {
  const app::HelpPage& page = app::HelpPageOf(topic);
  browser_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(Text(page.file))));
}

void SetHelpFolder(const std::string& folder) { HelpFolder() = QString::fromStdString(folder); }

void OpenHelp(int topic, QWidget* over) {
  QWidget* owner = over == nullptr ? nullptr : over->window();
  QPointer<HelpWindow>& window = TheHelpWindow();
  // Opened over another window, the help belongs to that one, so that a
  // modal window leaves it usable.
  if (window && window->parentWidget() != owner) {
    window->deleteLater();
    window = nullptr;
  }
  if (!window) {
    window = new HelpWindow(HelpFolder(), owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->ShowTopic(topic);
  window->show();
  window->raise();
  window->activateWindow();
}

HelpWindow* OpenHelpWindow() { return TheHelpWindow().data(); }

void AddHelpKey(QWidget* window, int topic) {
  auto* key = new QShortcut(QKeySequence::HelpContents, window);
  QObject::connect(key, &QShortcut::activated, window,
                   [window, topic] { OpenHelp(topic, window); });
}

}  // namespace emc::gui
