#include "tools/emctool_printed_filing.h"

#include <iostream>

#include "app/received_reports.h"

namespace emc::tools {

bool PrintedFiling::PrintedDocuments::OpenDocument(std::string_view path) {
  std::cout << "Open: " << path << std::endl;
  return true;
}

PrintedFiling::PrintedFiling(app::MainWindowState& state) : state_(state) {
  preview_.SetEcho(&std::cout);
  preview_.SetKeepReports(false);
  windows_.SetEcho(&std::cout);
}

reports::FilingPorts PrintedFiling::Ports() {
  base::Host& host = state_.host();
  return reports::FilingPorts{host.ui,    host.registry, host.clock, documents_, windows_,
                              app::ReceivedReportHandlersOf(state_, preview_)};
}

}  // namespace emc::tools
