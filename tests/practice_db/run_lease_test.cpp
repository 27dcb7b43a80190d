// The claim-run lease as a person releases it by hand: only the holder that
// was looked at, never one that took the lease over since.

#include "practice_db/run_lease.h"

#include <gtest/gtest.h>

#include "practice_db/new_practice.h"
#include "tests/support/scratch_folder.h"

namespace emc::db {
namespace {

LeaseHolder OtherWorkstation(std::int64_t process_id) {
  return LeaseHolder{"desk-2", process_id, "1234", "pat", base::DateTime{}};
}

class RunLeaseTest : public ::testing::Test {
 protected:
  RunLeaseTest() : connection_(CreatePractice(folder_.Sub("practice"), SecuritySettings{})) {}

  testing::ScratchFolder folder_;
  std::unique_ptr<Connection> connection_;
};

TEST_F(RunLeaseTest, ReleasesOnlyTheHolderThatWasLookedAt) {
  EXPECT_FALSE(RunLeaseHolder(*connection_));
  const LeaseHolder killed = OtherWorkstation(4711);
  ASSERT_TRUE(TakeRunLease(*connection_, killed).taken);
  const std::optional<LeaseHolder> shown = RunLeaseHolder(*connection_);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Describe(), killed.Describe());
  EXPECT_FALSE(HolderRunsHere(*shown));

  // A run that took the lease over since is never released in its place.
  EXPECT_FALSE(ReleaseRunLease(*connection_, OtherWorkstation(4712)));
  ASSERT_TRUE(RunLeaseHolder(*connection_));
  EXPECT_TRUE(ReleaseRunLease(*connection_, *shown));
  EXPECT_FALSE(RunLeaseHolder(*connection_));
  EXPECT_FALSE(ReleaseRunLease(*connection_, *shown)) << "released twice";
}

TEST_F(RunLeaseTest, ThisProcessRunsHere) {
  EXPECT_TRUE(HolderRunsHere(ThisProcessAsHolder(base::DateTime{})));
}

}  // namespace
}  // namespace emc::db
