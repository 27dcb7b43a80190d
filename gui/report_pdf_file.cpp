#include "gui/report_pdf_file.h"

#include <memory>

#include <QGuiApplication>

#include "gui/report_painter.h"

namespace emc::gui {

bool WriteReportPdfFile(const reports::PreparedReport& report, const std::string& path) {
  // Fonts need a GUI application; a tool has none of its own.
  std::unique_ptr<QGuiApplication> application;
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 3;
    static char name[] = "emctool";
    static char platform_option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platform_option, platform, nullptr};
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  return WriteReportPdf(report, QString::fromStdString(path));
}

}  // namespace emc::gui
