#include "base/ini_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/ascii_text.h"

namespace emc::base {

namespace {

struct Entry {
  std::string name;
  std::string value;
};

struct Section {
  std::string key;
  std::vector<Entry> entries;
};

using IniFile = std::vector<Section>;

// "\Software\Orvane\" and "Software\Orvane" name the same key.
std::string_view NormalKey(std::string_view key) {
  while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  return key;
}

bool NeedsEscape(std::string_view text, std::size_t n, std::string_view specials) {
  char c = text[n];
  if (c == '%' || c == '\r' || c == '\n') return true;
  if ((c == ' ' || c == '\t') && (n == 0 || n + 1 == text.size())) return true;
  return specials.find(c) != std::string_view::npos;
}

std::string Escape(std::string_view text, std::string_view specials) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (NeedsEscape(text, n, specials)) {
      auto c = static_cast<unsigned char>(text[n]);
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += text[n];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t n = 0; n < text.size(); ++n) {
    if (text[n] == '%' && n + 2 < text.size()) {
      int high = HexDigit(text[n + 1]);
      int low = HexDigit(text[n + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        n += 2;
        continue;
      }
    }
    out += text[n];
  }
  return out;
}

IniFile Load(const std::filesystem::path& file) {
  IniFile ini;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      ini.push_back(Section{Unescape(std::string_view(line).substr(1, line.size() - 2)), {}});
      continue;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string::npos || ini.empty()) continue;
    ini.back().entries.push_back(
        Entry{Unescape(line.substr(0, equals)), Unescape(line.substr(equals + 1))});
  }
  return ini;
}

std::string Render(const IniFile& ini) {
  std::ostringstream out;
  for (const Section& section : ini) {
    out << '[' << Escape(section.key, "[]") << "]\n";
    for (const Entry& e : section.entries)
      out << Escape(e.name, "=[;#") << '=' << Escape(e.value, "") << '\n';
    out << '\n';
  }
  return out.str();
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Writes the whole file under a temporary name, then renames it over the
// old one.
void Store(const std::filesystem::path& file, const std::string& text) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::string temporary = file.string() + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) Fail("cannot write " + temporary);
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      ::close(fd);
      errno = saved;
      Fail("cannot write " + temporary);
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) Fail("cannot write " + temporary);
  if (::rename(temporary.c_str(), file.c_str()) != 0) Fail("cannot replace " + file.string());
}

}  // namespace

IniRegistry::IniRegistry(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path IniRegistry::DefaultLocation() {
  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = ".config";
  }
  return base / "Orvane" / "registry.ini";
}

std::string IniRegistry::ReadString(std::string_view key, std::string_view name) {
  for (const Section& section : Load(file_)) {
    if (!EqualsIgnoringCase(section.key, NormalKey(key))) continue;
    for (const Entry& e : section.entries)
      if (EqualsIgnoringCase(e.name, name)) return e.value;
  }
  return "";
}

void IniRegistry::WriteString(std::string_view key, std::string_view name,
                              std::string_view value) {
  IniFile ini = Load(file_);
  Section* section = nullptr;
  for (Section& s : ini) {
    if (EqualsIgnoringCase(s.key, NormalKey(key))) {
      section = &s;
      break;
    }
  }
  if (!section) {
    ini.push_back(Section{std::string(NormalKey(key)), {}});
    section = &ini.back();
  }
  for (Entry& e : section->entries) {
    if (EqualsIgnoringCase(e.name, name)) {
      e.value = value;
      Store(file_, Render(ini));
      return;
    }
  }
  section->entries.push_back(Entry{std::string(name), std::string(value)});
  Store(file_, Render(ini));
}

}  // namespace emc::base
