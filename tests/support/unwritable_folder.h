// Makes a folder that may not be written, for the code paths of a practice
// folder without rights, and gives it back when it goes. A test run as root
// ignores the mode bits, so the folder is then made immutable as well;
// ok() is false when neither could be done (the test should skip).

#pragma once

#include <string>

namespace emc::testing {

class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::string folder);
  ~UnwritableFolder();
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  bool ok() const { return ok_; }

 private:
  std::string folder_;
  bool immutable_ = false;
  bool ok_ = false;
};

}  // namespace emc::testing
