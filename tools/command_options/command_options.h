// Reading a command's options with CLI11, for every command of emctool and
// for the receiver simulator. Each command declares its options and
// positional arguments on a CLI::App; a command line the App refuses (an
// unknown option, an option without its value, a value its check refuses,
// options that exclude each other, too many or too few arguments) makes the
// command print its own usage and exit with 2. CLI11's own help flag is left
// out: "emctool help" prints the usage of every command.
//
// Two habits of the tools' earlier hand-made parsing stay, as scripts may
// rely on them: an option given twice keeps its last value, and an option
// that may be repeated (a std::vector) takes one value each time it is
// given, so that the arguments after it stay positional.

#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace emc::tools {

// Parses `args` (the arguments after the command's name) without the help
// flag; false when the App refuses them, after printing "usage: " + `program`
// and `usage` on the standard error.
bool ParseOptions(CLI::App& app, const std::vector<std::string>& args, const char* usage,
                  const char* program = "emctool");

// "--speed X": the clock of a session runs X times faster than nominal (1
// for a real modem, more against the receiver simulator). X is a number
// above 0; anything else is refused.
void AddSpeedOption(CLI::App& app, double& speed);

// `name` N: a count written in decimal digits only (no sign; "010" is ten)
// from 0 to `max`, handed to `take`; anything else is refused.
CLI::Option* AddCountOption(CLI::App& app, const std::string& name, std::uint64_t max,
                            std::function<void(std::uint64_t)> take);

}  // namespace emc::tools
