// What the claims logic asks of the machine it runs on: the per-user
// registry, the clock, starting programs, the keyboard state at start-up and
// the program's own folder. Tests and emctool supply scripted versions.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/datetime.h"

namespace emc::base {

// Per-user settings of the product, under keys such as "Software\Orvane\"
// and "Software\Orvane\EDI\". A missing value reads as "".
class Registry {
 public:
  virtual ~Registry() = default;
  virtual std::string ReadString(std::string_view key, std::string_view name) = 0;
  virtual void WriteString(std::string_view key, std::string_view name,
                           std::string_view value) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
};

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Starts the program with its arguments and waits, without a time limit,
  // until it ends. Returns false when it could not be started.
  virtual bool RunAndWait(const std::vector<std::string>& command) = 0;
  // Opens a file in the platform's viewer for its kind (text, HTML, PDF)
  // without waiting.
  virtual bool OpenDocument(std::string_view path) = 0;
};

// Keys whose state the start-up reads.
enum class Key { kF7, kF8 };

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool IsKeyDown(Key key) = 0;
};

}  // namespace emc::base
