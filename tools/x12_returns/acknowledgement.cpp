#include "tools/x12_returns/acknowledgement.h"

#include <string>

namespace emc::tools {

void WriteFunctionalAcks(InterchangeWriter& writer, const GroupHeader& header,
                         const UploadedInterchange& upload) {
  if (upload.groups.empty()) return;
  writer.BeginGroup("FA", header, "004010");
  for (const UploadedGroup& group : upload.groups) {
    writer.BeginSet("997");
    writer.Add({"AK1", group.functional_id, group.control_number});
    for (const UploadedTransactionSet& set : group.sets) {
      writer.Add({"AK2", "837", set.control_number});
      writer.Add({"AK5", "A"});
    }
    const std::string sets = std::to_string(group.sets.size());
    writer.Add({"AK9", "A", sets, sets, sets});
    writer.EndSet();
  }
  writer.EndGroup();
}

void WriteInterchangeAck(InterchangeWriter& writer, const UploadedInterchange& upload) {
  writer.AddInterchangeSegment(
      {"TA1", upload.control_number, upload.date, upload.time, "A", "000"});
}

}  // namespace emc::tools
