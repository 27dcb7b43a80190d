#include "app/command_line.h"

#include "base/ascii_text.h"

namespace emc::app {

CommandLine CommandLine::FromMain(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int n = 1; n < argc; ++n) arguments.emplace_back(argv[n]);
  return CommandLine(std::move(arguments));
}

std::string CommandLine::Argument(std::size_t position) const {
  if (position < 1 || position > arguments_.size()) return "";
  return arguments_[position - 1];
}

bool CommandLine::RemoteServer() const {
  return base::UpperCaseAscii(Argument(4)) == "CS";
}

bool CommandLine::MarkTheTest() const {
  return !arguments_.empty() && arguments_.back() == "MarkTheTest";
}

}  // namespace emc::app
