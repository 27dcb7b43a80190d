// What a computation of a claim run met that the person must be told: a
// required value missing, a claim left out or split, a refused setting.
//
// The selection, the claim file builder and its loop writers show nothing
// themselves. They record each condition, in the order they meet them,
// and hand the list back; the claim run's flow shows the messages in that
// order, each in its own box, and decides what follows. A computation that
// cannot go on at all still says so by what it returns, never by a box.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/user_interface.h"

namespace emc::base {

struct RunCondition {
  // The box it is shown in: an error stops or discards the run's file; a
  // warning or information only tells.
  MessageKind kind = MessageKind::kError;
  // The message as shown, word for word.
  std::string message;
  // The "Claim Number" of the claim being written when it was met; 0 when
  // it concerns no one claim.
  std::int64_t claim = 0;
};

using RunConditions = std::vector<RunCondition>;

// Shows every condition, in order, each in a box of its kind with an OK
// button.
void ShowRunConditions(UserInterface& ui, const RunConditions& conditions);

}  // namespace emc::base
