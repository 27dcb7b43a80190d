// The rule for names that come from the other end of a transfer: they never
// choose a path. Only the last component of the sender's name is offered,
// and a component that could still reach outside the folder or confuse a
// person reading it is refused.

#pragma once

#include <string>
#include <string_view>

namespace emc::comm {

// "reports/ANSI.RPT" -> "ANSI.RPT"; "C:\\OUT\\X.835" -> "X.835".
std::string LastNameComponent(std::string_view sender_name);

// False for "", ".", "..", and names holding "/", "\\" or control characters.
bool IsSafeReceivedName(std::string_view name);

// The sender's name as a file name may carry it: the last component, each
// character a file name cannot hold (control characters, and < > : " | ? *
// that other platforms refuse) as "_", no dots or blanks at its ends. ""
// when nothing is left of it ("..", "/", "").
std::string ReducedReceivedName(std::string_view sender_name);

}  // namespace emc::comm
