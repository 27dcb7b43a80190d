// The one QApplication of a Qt test program. Every Qt test file calls
// TestApplication() instead of making its own: Qt allows one application
// object per process, and a test program runs all its files' tests in one.
// Header-only, as the support library does not link Qt.

#pragma once

#include <QApplication>

namespace emc::testing {

// The application is never destroyed: as a static it would be destroyed
// at exit after Qt's own statics (the list of input devices that a key
// click registers), and its destructor would reach into them.
inline QApplication& TestApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

}  // namespace emc::testing
