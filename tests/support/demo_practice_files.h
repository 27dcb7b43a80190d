// A demo practice of a given size and seed, and the claim commands run on it
// as the main window runs them (every question answered Yes), for the tests
// that check the files the commands prepare.

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/scripted_ui.h"
#include "practice_db/demo_practice.h"
#include "practice_db/practice_data.h"
#include "tests/support/claim_practice.h"
#include "tests/support/scratch_folder.h"

namespace emc::testing {

enum class ClaimCommand { kPrimary, kSecondary, kRebill };

class DemoPracticeFiles {
 protected:
  DemoPracticeFiles(int claims, std::uint64_t seed);

  // Runs the command ("Rebill Claims" for the primary claims billed more
  // than 30 days ago; "Send Secondary Claims" past the tracker's opening)
  // and returns the file prepared for sending ("" when none was).
  std::filesystem::path SendClaims(ClaimCommand command);

  ScratchFolder folder_;
  FixedClock clock_{ClaimPractice::StartTime()};
  base::ScriptedUserInterface ui_;
  std::unique_ptr<db::Connection> connection_;
  db::DemoPracticeSummary summary_;
  std::unique_ptr<db::TdmOrvaneCurrent> dm_;
  const std::filesystem::path emc_folder_ = folder_.path() / "RIR1" / "EMC";
};

}  // namespace emc::testing
