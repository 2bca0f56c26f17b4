/*
 * Checks how a heart counter is refilled from the time passed since a stored stamp, and how that
 * stamp is written. The table test writes a counter and a stamp to the process-wide settings
 * store, calls loading(), then reads the answer and both values back. Time comes from a
 * replaceable clock, which the fixture fixes before a test and resets after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "data/HeartsTimer.h"
#include "data/ProgressKeys.h"
#include "engine/SettingsStore.h"
#include "support/TempFolder.h"

namespace quizway {
namespace {

constexpr double kNow = 1'800'000'000.0;  // a fixed "now", in 2027

class HeartsTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store.open(folder.string() + "/settings.sqlite");
    HeartsTimer::setClock([] { return kNow; });
  }
  // An empty clock brings the system time back. The clock, the timer instance and the store all
  // outlast a test, so they are reset here.
  void TearDown() override {
    HeartsTimer::setClock({});
    HeartsTimer::destroyInstance();
    store.close();
  }

  // The store is the process's own: the clock reads and writes it.
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  qw::test::TempFolder folder{"quizway-hearts"};
};

TEST_F(HeartsTimerTest, CatchUpCases) {
  struct Case {
    const char* what;
    std::optional<int> hearts;    // none: never written
    std::optional<double> stamp;  // none: never written
    int answer;
    int heartsAfter;
    double stampAfter;
  };
  // The rows pin an interval of 900 seconds. A stamp 2,000 seconds old gives two hearts, 3 to 5,
  // and the spare 200 seconds are dropped. From -3, 4,000 seconds give four hearts and reach 1,
  // while 2,000 would reach only -1, so the answer is 0 and nothing is written.
  const Case cases[] = {
      {"full counter, old stamp: nothing written", 8, kNow - 100'000, 1, 8, kNow - 100'000},
      {"full counter, stamp in the future", 8, kNow + 5'000, 1, 8, kNow + 5'000},
      {"never stamped: filled at once", 3, 0.0, 1, 8, kNow},
      {"nothing stored at all", std::nullopt, std::nullopt, 1, 8, kNow},
      {"two intervals, the rest lost", 3, kNow - 2'000, 1, 5, kNow},
      {"less than an interval: stamp still moves", 3, kNow - 600, 1, 3, kNow},
      {"exactly one interval", 3, kNow - 900, 1, 4, kNow},
      {"empty, less than an interval: nothing written", 0, kNow - 600, 0, 0, kNow - 600},
      {"empty, one interval", 0, kNow - 950, 1, 1, kNow},
      {"ten hours: capped at 8", 6, kNow - 36'000, 1, 8, kNow},
      {"negative counter stays out of reach", -3, kNow - 2'000, 0, -3, kNow - 2'000},
      {"negative counter refilled by enough time", -3, kNow - 4'000, 1, 1, kNow},
      {"above the maximum comes back to 8", 12, kNow - 10, 1, 8, kNow},
      {"stamp in the future: no time passed", 3, kNow + 5'000, 1, 3, kNow},
      {"empty with a stamp in the future restarts the clock", 0, kNow + 5'000, 0, 0, kNow},
      {"stamp long before the epoch", 2, -1e300, 1, 8, kNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed between rows so that a value left out of a row is truly missing, not
    // left over from the row before.
    store.close();
    std::remove((folder.string() + "/settings.sqlite").c_str());
    store.open(folder.string() + "/settings.sqlite");
    if (c.hearts) store.setIntegerForKey(progress::kHearts, *c.hearts);
    if (c.stamp) store.setDoubleForKey(progress::kSavedTime, *c.stamp);

    EXPECT_EQ(HeartsTimer::getInstance()->loading(), c.answer);
    EXPECT_EQ(store.getIntegerForKey(progress::kHearts), c.heartsAfter);
    EXPECT_DOUBLE_EQ(store.getDoubleForKey(progress::kSavedTime), c.stampAfter);
  }
}

TEST_F(HeartsTimerTest, SaveCurrentTimeStampsWholeSecondsOfTheClock) {
  // With a fraction of 0.75, rounding to the nearest second would give kNow + 1 and fail; only
  // dropping the fraction passes.
  HeartsTimer::setClock([] { return kNow + 0.75; });
  HeartsTimer::getInstance()->saveCurrentTime();
  EXPECT_DOUBLE_EQ(store.getDoubleForKey(progress::kSavedTime), kNow);

  // The system clock: within a few seconds of the calendar time.
  HeartsTimer::setClock({});
  HeartsTimer::getInstance()->saveCurrentTime();
  const double stamped = store.getDoubleForKey(progress::kSavedTime);
  EXPECT_NEAR(stamped, static_cast<double>(std::time(nullptr)), 2.0);
  EXPECT_EQ(stamped, std::trunc(stamped));
}

}  // namespace
}  // namespace quizway
