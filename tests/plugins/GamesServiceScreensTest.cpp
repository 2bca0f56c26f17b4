/*
 * Checks the text that scores, dates and hand-built records turn into on the achievements and
 * leaderboard screens, without a store or a plug-in.
 */
#include <gtest/gtest.h>

#include "plugins/GamesServiceScreens.h"

namespace qw::plugin::test {
namespace {

// Midnight UTC exactly, so a formatter working in a local time west of Greenwich would print the
// day before.
constexpr int64_t kMay1st2024 = 1714521600;

TEST(GamesServiceScreens, ScoresReadWithoutNeedlessDecimals) {
  struct Case {
    double score;
    const char* text;
  };
  for (const Case& c : {Case{42.0, "42"}, Case{0.0, "0"}, Case{42.5, "42.5"}, Case{3.25, "3.25"},
                        Case{1.0 / 3.0, "0.33"}, Case{-7.0, "-7"}}) {
    EXPECT_EQ(formatScore(c.score), c.text) << c.score;
  }
}

TEST(GamesServiceScreens, ListsWhatTheStoreHolds) {
  EXPECT_EQ(formatDate(kMay1st2024), "2024-05-01");
  const ServiceScreenContent achievements = achievementsScreen({{"char-1", kMay1st2024, 3}});
  EXPECT_EQ(achievements.lines, std::vector<std::string>{"char-1  unlocked 2024-05-01"});

  const std::vector<LeaderboardRecord> boards{{"ar", 12.0, 1, kMay1st2024}, {"en", 40.0, 5, kMay1st2024}};
  EXPECT_EQ(leaderboardScreen(boards, "en").lines,
            std::vector<std::string>{"en  best 40  (5 scores, 2024-05-01)"});
  // An empty id filters nothing, so both boards are listed; an id without a record gives a
  // placeholder line instead of an empty screen.
  EXPECT_EQ(leaderboardScreen(boards, "").lines.size(), 2u);
  EXPECT_EQ(leaderboardScreen(boards, "nobody").lines, std::vector<std::string>{"No score yet"});
  EXPECT_EQ(achievementsScreen({}).lines, std::vector<std::string>{"No achievement unlocked yet"});
}

}  // namespace
}  // namespace qw::plugin::test
