// The line under the title of every received-report print-out and text
// report: "Using Version 14.2.9.1 dated 4/8/2009.".

#pragma once

#include <string>

#include "base/build_constants.h"

namespace emc::reports {

inline std::string VersionLine() {
  return std::string("Using Version ") + base::kProgramVersion + " dated " + base::kBuildDate + ".";
}

}  // namespace emc::reports
