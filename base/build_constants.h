// The constants this build carries for its one receiver. Every layer that
// names the receiver or the program's version in a file or a report takes
// them from here.

#pragma once

namespace emc::base {

inline constexpr char kReceiverCode[] = "RIR1";
inline constexpr char kReceiverName[] = "Indiana AdminaStar";
inline constexpr char kProgramVersion[] = "14.2.9.1";
inline constexpr char kBuildDate[] = "4/8/2009";

}  // namespace emc::base
