// The receiver simulator as a command: `receiver_sim [OPTIONS]` and
// `emctool receiver-sim [OPTIONS]`. It creates a pseudo-terminal, prints the
// path of its terminal end on the first line of its output (the client opens
// it as its "COM" device), then the submitter ID, the password and the
// mailbox folder it uses, and plays until SIGTERM or SIGINT.

#pragma once

#include <string>
#include <vector>

namespace emc::tools {

int ReceiverSimCommand(const std::vector<std::string>& args);
extern const char kReceiverSimUsage[];

}  // namespace emc::tools
