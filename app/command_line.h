// The command line with which the practice program starts this program.
//
//   1  the key ("Code") of the receiver record in "qzecr.adt"
//   2  the practice data folder, or the full path of the dictionary file
//   3  a value handed on to the remittance program
//   4  "CS" (any case) selects the remote database server
//   last  "MarkTheTest" marks claims as billed even for a test receiver

#pragma once

#include <string>
#include <vector>

namespace emc::app {

class CommandLine {
 public:
  CommandLine() = default;
  // The arguments without the program's own name.
  explicit CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}
  static CommandLine FromMain(int argc, const char* const* argv);

  // The argument at 1-based `position`, "" when there is none.
  std::string Argument(std::size_t position) const;
  std::size_t size() const { return arguments_.size(); }

  std::string ReceiverKey() const { return Argument(1); }
  std::string PracticeFolder() const { return Argument(2); }
  std::string RemittanceValue() const { return Argument(3); }
  // The fourth argument in upper case is "CS".
  bool RemoteServer() const;
  // The last argument is exactly "MarkTheTest".
  bool MarkTheTest() const;

 private:
  std::vector<std::string> arguments_;
};

}  // namespace emc::app
