#include "tools/emctool_report_output.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "gui/report_pdf_file.h"
#include "reports/text_renderer.h"

namespace emc::tools {
namespace {

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int WriteReportOutput(const reports::PreparedReport& report, const std::string& pdf,
                      const std::string& text, const char* title) {
  const std::string& file = pdf.empty() ? text : pdf;
  if (file.empty()) {
    std::cout << reports::RenderText(report);
    return 0;
  }
  const bool written = pdf.empty() ? WriteText(file, reports::RenderText(report))
                                   : gui::WriteReportPdfFile(report, file);
  if (!written) {
    std::fprintf(stderr, "emctool: cannot write %s\n", file.c_str());
    return 1;
  }
  std::printf("%s: %d %s written to %s\n", title, report.page_count(),
              report.page_count() == 1 ? "page" : "pages", file.c_str());
  return 0;
}

}  // namespace emc::tools
