// The keyboard of a run without a keyboard (emctool, tests): no key is ever
// held down, so the start-up's F7/F8 resets never happen by accident.

#pragma once

#include "base/platform.h"

namespace emc::base {

class HeadlessKeyboard : public Keyboard {
 public:
  bool IsKeyDown(Key /*key*/) override { return false; }
};

}  // namespace emc::base
