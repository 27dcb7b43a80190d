#include "tools/x12_returns/return_files.h"

#include <optional>

#include "tools/x12_returns/acknowledgement.h"
#include "tools/x12_returns/claim_status.h"
#include "tools/x12_returns/fixed_pay_rule.h"
#include "tools/x12_returns/interchange_writer.h"
#include "tools/x12_returns/remittance_advice.h"
#include "tools/x12_returns/uploaded_claim_file.h"

namespace emc::tools {

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// The answers are interchanges of their own, numbered after the upload so
// that the three never share a control number: upload n gives 10n + 1 to
// 10n + 3.
InterchangeHeader AnswerHeader(const UploadedInterchange& upload, int answer) {
  InterchangeHeader header;
  header.sender_qualifier = upload.receiver_qualifier;
  header.sender_id = Trimmed(upload.receiver_id);
  header.receiver_qualifier = upload.sender_qualifier;
  header.receiver_id = Trimmed(upload.sender_id);
  header.date = upload.date;
  header.time = upload.time;
  header.control_number = ControlNumberOf(upload) * 10 + answer;
  header.usage = upload.usage;
  return header;
}

// The groups of the answers, from the receiver's application to the
// submitter's, on the day the upload was made: the day the receiver
// answers and pays.
GroupHeader AnswerGroup(const UploadedInterchange& upload) {
  GroupHeader group{"", "", "20" + upload.date, upload.time};
  if (!upload.groups.empty()) {
    const UploadedGroup& first = upload.groups.front();
    group.application_sender = first.application_receiver;
    group.application_receiver = first.application_sender;
    if (first.date.size() == 8) group.date = first.date;
  }
  return group;
}

}  // namespace

std::vector<ReturnFile> MakeReturnFiles(std::string_view claim_file,
                                        const ReturnFileOptions& options) {
  const std::optional<UploadedInterchange> upload = ReadUploadedClaimFile(claim_file);
  if (!upload) return {};
  const GroupHeader group = AnswerGroup(*upload);
  const std::string stem = std::to_string(ControlNumberOf(*upload));
  const bool line_breaks = options.line_break_after_segment;
  std::vector<ReturnFile> files;

  InterchangeWriter ack(AnswerHeader(*upload, 1), line_breaks);
  if (options.interchange_ack_only) {
    WriteInterchangeAck(ack, *upload);
    files.push_back({stem + ".TA1", ack.Finish()});
  } else {
    WriteFunctionalAcks(ack, group, *upload);
    files.push_back({stem + ".997", ack.Finish()});
  }

  const InterchangePayments payments = PayByFixedRule(*upload, group.date);

  InterchangeWriter status(AnswerHeader(*upload, 2), line_breaks);
  WriteClaimStatus(status, group, *upload, payments);
  files.push_back({stem + ".277", status.Finish()});

  InterchangeWriter remittance(AnswerHeader(*upload, 3), line_breaks);
  WriteRemittanceGroup(remittance, group, payments.payments);
  files.push_back({stem + ".835", remittance.Finish()});
  return files;
}

}  // namespace emc::tools
