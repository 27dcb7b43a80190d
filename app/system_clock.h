// The workstation's clock in local time, as the practice program stamps
// its records.

#pragma once

#include "app/platform.h"

namespace emc::app {

class SystemClock : public Clock {
 public:
  db::DateTime Now() override;
};

}  // namespace emc::app
