// Reading a command's options with CLI11. Each command declares its
// options and positional arguments on a CLI::App; a command line the App
// refuses (an unknown option, an option without its value, too many or too
// few arguments) makes the command print its own usage and exit with 2, as
// every emctool command does. CLI11's own help flag is left out: "emctool
// help" prints the usage of every command.

#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace emc::tools {

// Parses `args` (the arguments after the command's name) without the help
// flag; false when the App refuses them, after printing "usage: emctool" and `usage` on the
// standard error.
bool ParseOptions(CLI::App& app, const std::vector<std::string>& args, const char* usage);

}  // namespace emc::tools
