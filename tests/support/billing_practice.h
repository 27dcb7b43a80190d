// A ClaimPractice with everything a claim file needs of a claim: the
// practice record, the provider "DR1" (a person with NPI and tax ID), the
// patient "CH1" (who is also the insured of case CH1/1), the diagnosis
// "250.00", the procedure "99213", envelope values for the receiver "RIR1"
// and a payer number for the carrier "CAR1". AddBillableClaim makes a claim
// that a claim file takes; BuildClaimFile runs the builder on it the way a
// claim run does, with the run's files in an "EMC" folder of the scratch
// folder.

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/claim_file_dialog.h"
#include "base/scripted_ui.h"
#include "tests/support/claim_practice.h"
#include "x12_837/claim_file_check.h"

namespace emc::testing {

// A scripted person who also keeps what the waiting window showed.
class ProgressRecordingUi : public base::ScriptedUserInterface {
 public:
  void BeginProgress(std::string_view caption, int maximum) override {
    progress_caption = caption;
    progress_maximum = maximum;
    ++progress_begun;
  }
  void SetProgress(int position, std::string_view text) override {
    progress_positions.push_back(position);
    progress_text = text;
  }
  void EndProgress() override { ++progress_ended; }

  std::string progress_caption;
  int progress_maximum = 0;
  int progress_begun = 0;
  int progress_ended = 0;
  std::vector<int> progress_positions;
  std::string progress_text;
};

class BillingPractice : public ClaimPractice {
 public:
  BillingPractice();

  // A primary claim of CH1/1 for DR1 to CAR1 with diagnosis "250.00".
  std::int64_t AddBillableClaim(const Fields& extra = {});
  // A provider like DR1 under another code.
  void AddProvider(const std::string& code, const Fields& extra = {});
  // The patient (or insured) record of `chart`.
  void AddPatient(const std::string& chart, const Fields& extra = {});

  // Runs the claim file builder, its conditions shown; returns its result.
  // `claims_per_set` makes the sets of the file smaller than the guide's.
  bool BuildClaimFile(const db::ClaimRunKind& run = PrimaryRun(),
                      int claims_per_set = x12::kMaxClaimsPerTransactionSet);
  // Runs the builder and then the check before sending, as a claim run
  // does, the conditions and stops of both shown; returns whether a file
  // was kept.
  bool BuildCheckedClaimFile(const db::ClaimRunKind& run = PrimaryRun());

  std::filesystem::path emc_folder() const { return folder().path() / "EMC"; }
  std::filesystem::path working_file() const { return emc_folder() / "ANSI.XMT"; }

  ProgressRecordingUi ui;
  base::TformANSIMain dialog;
};

}  // namespace emc::testing
