#include "tools/command_options/command_options.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

namespace emc::tools {

namespace {

std::optional<std::uint64_t> DecimalCount(std::string_view text, std::uint64_t max) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

bool ParseOptions(CLI::App& app, const std::vector<std::string>& args, const char* usage,
                  const char* program) {
  app.set_help_flag();
  for (CLI::Option* option : app.get_options()) {
    if (!option->nonpositional()) continue;
    option->allow_extra_args(false);
    if (option->get_items_expected_max() <= 1) {
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
    return true;
  } catch (const CLI::ParseError&) {
    std::fprintf(stderr, "usage: %s\n%s", program, usage);
    return false;
  }
}

void AddSpeedOption(CLI::App& app, double& speed) {
  app.add_option("--speed", speed)->check([](const std::string& text) {
    try {
      std::size_t used = 0;
      const double value = std::stod(text, &used);
      if (used == text.size() && value > 0) return std::string();
    } catch (const std::exception&) {
    }
    return std::string("not a speed above 0");
  });
}

CLI::Option* AddCountOption(CLI::App& app, const std::string& name, std::uint64_t max,
                            std::function<void(std::uint64_t)> take) {
  return app
      .add_option_function<std::string>(name,
                                        [take = std::move(take), max](const std::string& text) {
                                          take(*DecimalCount(text, max));
                                        })
      ->check([max](const std::string& text) {
        return DecimalCount(text, max) ? std::string() : std::string("not a count");
      });
}

}  // namespace emc::tools
