// The per-user registry of the product kept as an INI file.
//
// A key such as "Software\Orvane\" is a section "[Software\Orvane]" (leading
// and trailing backslashes do not matter, nor does letter case, as in the
// registry the values were first kept in); a value is a "name=value" line in
// it. The file lies by default in $XDG_CONFIG_HOME/Orvane/registry.ini, or
// ~/.config/Orvane/registry.ini without that variable.
//
// The file is read at every ReadString and rewritten as a whole at every
// WriteString (through a temporary file and a rename, so that a crash never
// leaves half a file), which keeps two programs of the product that run at
// once in step. It is created readable by its owner only: the security
// overrides may be kept in it.
//
// Characters that the format cannot hold as they are ("%", line ends, "=" in
// a name, blanks at either end) are written as "%XX" escapes.

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/platform.h"

namespace emc::base {

class IniRegistry : public Registry {
 public:
  explicit IniRegistry(std::filesystem::path file);

  // The default file of the current user.
  static std::filesystem::path DefaultLocation();

  const std::filesystem::path& file() const { return file_; }

  std::string ReadString(std::string_view key, std::string_view name) override;
  // Throws std::system_error when the file cannot be written.
  void WriteString(std::string_view key, std::string_view name,
                   std::string_view value) override;

 private:
  std::filesystem::path file_;
};

}  // namespace emc::base
