// A BillingPractice whose claim file a test reads loop by loop: the
// segments of the subscriber, patient and claim loops (2000B to 2305) in
// the order of the file to send, the run's Halted flag, and the practice's
// own custom case data table for ambulance records.

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/billing_practice.h"

namespace emc::testing {

class ClaimLoopPractice : public BillingPractice {
 public:
  // Runs the claim file builder as a claim run does; returns its result and
  // keeps the run's Halted flag and its working file's text.
  bool Build(const db::ClaimRunKind& run = PrimaryRun());
  bool halted() const { return halted_; }
  // The messages shown so far, one a line, for the report of a failed test.
  std::string Shown() const;
  // Expects the last build halted with exactly these error messages and
  // left no file.
  void ExpectHalted(const std::vector<std::string>& messages) const;

  // The segments of the last build whose trace label names one of `loops`
  // ("2000B", "2010BA", ..., "2305"), upper-cased as sent, without "~".
  std::vector<std::string> Segments(std::initializer_list<std::string_view> loops) const;
  // The segments of loops 2000B to 2010CA.
  std::vector<std::string> SubscriberSegments() const;
  // The segments of loops 2300 and 2305.
  std::vector<std::string> ClaimSegments() const;
  // The trace label of the first line of the last build whose segment is
  // `segment`, upper-cased ("" when there is none).
  std::string LabelOf(std::string_view segment) const;
  // The first segment of the claim loops that begins with `prefix`
  // ("" when there is none).
  std::string ClaimSegment(std::string_view prefix) const;

  // A new case of CH1 for the provider DR1 with `case_fields`, and a claim
  // of it with one line with `line_fields`; returns the case number.
  std::int64_t AddCaseClaim(const Fields& case_fields, const Fields& line_fields = {});

  // Lays out the practice's own custom case data table ("qzccd.adt" in the
  // practice folder) and opens tblCustomData on it, as the practice data
  // module does at start-up when the table exists.
  void AddCustomDataTable();
  // An ambulance record of case CH1/1: "Transportation" set, then `extra`.
  void AddAmbulanceRecord(const Fields& extra);

 private:
  // Label and segment of every line of the last build's match file.
  std::vector<std::pair<std::string, std::string>> Lines() const;

  bool halted_ = false;
  std::string working_text_;
};

}  // namespace emc::testing
