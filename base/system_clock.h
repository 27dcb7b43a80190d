// The workstation's clock in local time, as the practice program stamps
// its records.

#pragma once

#include "base/platform.h"

namespace emc::base {

class SystemClock : public Clock {
 public:
  DateTime Now() override;
};

}  // namespace emc::base
