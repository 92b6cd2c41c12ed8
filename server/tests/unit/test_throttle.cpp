// Brute-force counters live in the database: they survive a new connection (a restart) and keep
// their window.
#include <gtest/gtest.h>

#include "auth/throttle.h"
#include "scratch_database.h"

using namespace vorandell;

namespace {
using ThrottleTest = vorandell::testing::ScratchDatabaseTest;
}  // namespace

TEST_F(ThrottleTest, BlocksAfterTheLimitForTheRestOfTheWindowAndSurvivesANewConnection) {
  const auth::Throttle throttle("accounts", 3, 900);
  for (int i = 0; i < 2; ++i) throttle.fail(*db_, "login:a@example.com", 1000 + i);
  EXPECT_EQ(throttle.blockedFor(*db_, "login:a@example.com", 1010), std::nullopt);
  throttle.fail(*db_, "login:a@example.com", 1010);

  store::Connection reopened(root_ / "db.sqlite");
  EXPECT_EQ(throttle.blockedFor(reopened, "login:a@example.com", 1100), 800);  // the window began at 1000
  EXPECT_EQ(throttle.blockedFor(reopened, "login:b@example.com", 1100), std::nullopt);
  EXPECT_EQ(auth::Throttle("addresses", 3, 900).blockedFor(reopened, "login:a@example.com", 1100), std::nullopt);
  EXPECT_EQ(throttle.blockedFor(reopened, "login:a@example.com", 1900), std::nullopt);  // window over
}

TEST_F(ThrottleTest, AFailureAfterTheWindowStartsAFreshCountAndClearForgets) {
  const auth::Throttle throttle("accounts", 2, 900);
  throttle.fail(*db_, "k", 0);
  throttle.fail(*db_, "k", 900);  // the first window is over: this is failure one of a new one
  EXPECT_EQ(throttle.blockedFor(*db_, "k", 901), std::nullopt);
  throttle.fail(*db_, "k", 901);
  EXPECT_EQ(throttle.blockedFor(*db_, "k", 902), 898);
  throttle.clear(*db_, "k");
  EXPECT_EQ(throttle.blockedFor(*db_, "k", 902), std::nullopt);
}

TEST_F(ThrottleTest, KeysAreStoredOnlyAsDigestsAndSpentWindowsAreDropped) {
  const auth::Throttle throttle("accounts", 5, 900);
  throttle.fail(*db_, "login:secret-address@example.com", 0);
  throttle.fail(*db_, "login:other@example.com", 1000);  // drops the first, whose window is over
  auto st = db_->query("SELECT group_concat(key_hash) FROM sign_in_throttle");
  st.step();
  EXPECT_EQ(st.text(0).find("@"), std::string::npos);
  auto count = db_->query("SELECT COUNT(*) FROM sign_in_throttle");
  count.step();
  EXPECT_EQ(count.i64(0), 1);
}
