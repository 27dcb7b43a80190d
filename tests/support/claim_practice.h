// A small practice for tests of claim runs: a new practice dictionary in a
// scratch folder, the practice data module open on it, a fixed clock, and
// helpers that add the records a claim run reads (receivers, carriers,
// cases, claims and their service lines) with plain defaults.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "engine/engine.h"
#include "practice_db/claim_run_kind.h"
#include "practice_db/practice_data.h"
#include "tests/support/scratch_folder.h"

namespace emc::testing {

// The runs of the practice's receiver "RIR1".
inline db::ClaimRunKind PrimaryRun() { return db::ClaimRunKind::Primary("RIR1"); }
inline db::ClaimRunKind SecondaryRun() { return db::ClaimRunKind::Secondary("RIR1"); }
inline db::ClaimRunKind RebillRun(db::PolicySlot billed = db::PolicySlot::kFirst, int days = 0) {
  return db::ClaimRunKind::Rebill(billed, days, "RIR1");
}

// A clock that stands still until a test moves it.
class FixedClock : public base::Clock {
 public:
  explicit FixedClock(base::DateTime now) : now_(now) {}
  base::DateTime Now() override { return now_; }
  void Set(base::DateTime now) { now_ = now; }

 private:
  base::DateTime now_;
};

// Field values of a record to add, by field name.
using Fields = std::vector<std::pair<std::string, db::Value>>;

class ClaimPractice {
 public:
  // The run's receiver "RIR1" (program file "ANSI837", "Filename ID" 0) is
  // made and tblEMCReceiverX12 stands on it; tblCase is on "PRIMARY", as
  // the claim-file dialog leaves it. The clock reads 03/05/2024 10:30:00,
  // and so does the engine's clock that stamps and dates records.
  ClaimPractice();
  ~ClaimPractice();

  static base::DateTime StartTime() { return {{2024, 3, 5}, 10, 30, 0, 0}; }

  db::TdmOrvaneCurrent& dm() { return *dm_; }
  db::Connection& connection() { return *connection_; }
  FixedClock& clock() { return clock_; }
  const ScratchFolder& folder() const { return folder_; }

  // Appends a record to `table_file` with `fields` and returns the value of
  // its auto-increment field when `number_field` is given (else 0).
  std::int64_t Add(const std::string& table_file, const Fields& fields,
                   const std::string& number_field = "");
  // Sets fields of the record of `table_file` that `index` finds by `key`.
  void Update(const std::string& table_file, const std::string& index,
              const std::vector<db::Value>& key, const Fields& fields);
  // Reads one field of that record ("" when no record has the key).
  std::string Read(const std::string& table_file, const std::string& index,
                   const std::vector<db::Value>& key, const std::string& field);
  // How many records of `table_file` have `field` equal to `value`.
  int Count(const std::string& table_file, const std::string& field, const db::Value& value);

  // Records with defaults; `extra` adds or overrides fields.
  void AddReceiver(const std::string& code, const std::string& program_file,
                   const Fields& extra = {});
  void AddCarrier(const std::string& code, const Fields& extra = {});
  // A case of `chart` for the carrier "CAR1"; returns its "Case Number",
  // which the engine gives (case numbers are unique over all charts).
  std::int64_t AddCase(const std::string& chart, const Fields& extra = {});
  // A primary claim ready to bill: chart "CH1", case 1, receiver "RIR1",
  // carrier "CAR1", provider "DR1", method "E", status "1", made yesterday.
  std::int64_t AddClaim(const Fields& extra = {});
  // A charge line of `claim_number` (type "A", 100.00, insurance 1
  // responsible) for the claim's chart and case.
  std::int64_t AddLine(std::int64_t claim_number, const Fields& extra = {});
  // `count` lines of `claim_number`.
  std::vector<std::int64_t> AddLines(std::int64_t claim_number, int count,
                                     const Fields& extra = {});
  // The carrier "CAR1", the case CH1/1 and the receiver "RIR1" are made by
  // the constructor, so AddClaim() and AddLine() make a billable claim.

  // The "Entry Number"s of the lines of `claim_number`, in entry order.
  std::vector<std::int64_t> LinesOfClaim(std::int64_t claim_number);

 private:
  ScratchFolder folder_;
  FixedClock clock_{StartTime()};
  std::unique_ptr<db::Connection> connection_;
  std::unique_ptr<db::TdmOrvaneCurrent> dm_;
};

}  // namespace emc::testing
