// The names under which a receiving protocol program stores files: always
// names this program chose ("received1", "received2", ...), never the
// sender's.
//
// rz and gkermit store a file under the name its sender gives it; gkermit
// keeps a path too ("../../../qzddf.add" or "/home/x/.profile"), and rz
// refuses ".." but writes an absolute name that does not exist yet. The
// guard stands between the line and the receiving program and rewrites each
// file header as it passes: the name in a Kermit "F" packet, the name in the
// data subpacket of a Zmodem ZFILE header. The check of the rewritten
// header is computed anew, a header whose own check failed keeps a failing
// one (the program asks for it again), and a Kermit header that holds no
// valid check is dropped. So every received file lands in the program's
// private receiving folder under a name of the guard's, and the sender's
// names are kept beside them for the program to reduce and choose from.

#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comm/file_transfer.h"
#include "comm/line_bridge.h"

namespace emc::comm {

class ReceivedNameGuard : public InputFilter {
 public:
  static std::unique_ptr<ReceivedNameGuard> For(Protocol protocol);

  // The sender's name of a chosen name; nullopt for a name the guard never
  // chose. A header sent again for the same name gets the same chosen name.
  // Safe to call while the bridge's thread feeds the guard.
  std::optional<std::string> SenderNameOf(const std::string& chosen) const;

 protected:
  // The chosen name for the sender's `name`.
  std::string ChosenFor(const std::string& sender_name);

 private:
  mutable std::mutex names_mutex_;
  // Each chosen name with the name its sender gave, in the order they came.
  std::vector<std::pair<std::string, std::string>> names_;
};

}  // namespace emc::comm
