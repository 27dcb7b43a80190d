// The commands of emctool. Each takes the arguments that follow its name on
// the command line and returns the process exit code: 0 done, 1 failed,
// 2 wrong arguments (after printing the command's usage).

#pragma once

#include <string>
#include <vector>

namespace emc::tools {

// emctool init-practice DIR [--demo-claims N] [--seed S]
int InitPracticeCommand(const std::vector<std::string>& args);
extern const char kInitPracticeUsage[];

// emctool startup RECEIVER PRACTICE [...]
int StartupCommand(const std::vector<std::string>& args);
extern const char kStartupUsage[];

}  // namespace emc::tools
