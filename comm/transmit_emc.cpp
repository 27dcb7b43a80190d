#include "comm/transmit_emc.h"

#include <exception>
#include <memory>

namespace emc::comm {

TransmitResult TransmitEMC(SessionEnvironment& env, EventLoop& loop, SessionView& view,
                           const TransmitRequest& request) {
  TransmitResult result;
  std::string claims_file_name = request.claims_file_name;
  int failed_downloads = 0;
  for (;;) {
    std::unique_ptr<TransmissionSession> session;
    try {
      session = std::make_unique<TransmissionSession>(env, loop, view, request.mode,
                                                      request.billed, claims_file_name,
                                                      failed_downloads);
      if (env.practice.tblEMCReceiverX12.FieldByName("Dialing Suffix").AsString() == "AVAILITY") {
        claims_file_name = "AVAILITY.XMT";
      }
      if (session->PrepareSession()) {
        result.claims_sent = session->state().claims_sent;
        result.completed = true;
        result.end_program = true;
        return result;
      }
      if (!session->Configure()) {
        result.end_program = true;
        return result;
      }
      const SessionOutcome outcome = session->Run();
      failed_downloads = session->state().failed_downloads;
      result.claims_sent = result.claims_sent || outcome.claims_sent;
      result.end_program = outcome.end_program;
      result.completed = outcome.finished;
      if (outcome.result != WindowResult::kCancel || request.mode != SessionMode::kClaims) {
        return result;
      }
    } catch (const std::exception& error) {
      session.reset();
      env.ui.Error(std::string("A transmission error occured, transfer halted.  Error: ") +
                   error.what());
      return result;
    }
    session.reset();
    if (env.ui.ShowMessage(base::MessageKind::kInformation, "A transmission error has occurred",
                           base::Buttons::kAbortRetry) != base::Answer::kRetry) {
      return result;
    }
    result.end_program = false;
  }
}

}  // namespace emc::comm
