#include "gui/window_width.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace emc::gui {

namespace {

// The icon at the left of a title bar and the minimise, maximise and
// close buttons at its right, as the common window managers draw them.
constexpr int kTitleBarDecoration = 150;

}  // namespace

int WidthForCaption(const QWidget& window) {
  QFont title = QApplication::font("QMdiSubWindowTitleBar");
  title.setBold(true);
  return QFontMetrics(title).horizontalAdvance(window.windowTitle()) + kTitleBarDecoration;
}

}  // namespace emc::gui
