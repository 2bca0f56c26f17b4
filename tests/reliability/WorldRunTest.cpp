// The endless bot's record of a run: a broken store rule is named, and the
// run ends on the last level won, not before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayMap.h"
#include "screens/PlayTestSupport.h"

namespace quizway::test {
namespace {

using WorldRunTest = PlayTest;

TEST_F(WorldRunTest, NamesEachBrokenStoreRule) {
  struct Case {
    const char* what;
    const char* key;
    int before;
    int after;
    const char* named;  // a word of the sentence; none when no rule is broken
  };
  const std::vector<Case> cases{
      {"stars raised", "starsForLevel4", 1, 3, nullptr},
      {"stars lowered", "starsForLevel4", 3, 2, "level 4 went down from 3 to 2"},
      {"gems spent to zero", progress::kGems, 5, 0, nullptr},
      {"gems below zero", progress::kGems, 5, -1, "gems are -1"},
      {"level forward", progress::kYourLevel, 3, 4, nullptr},
      {"level back", progress::kYourLevel, 7, 6, "Your-Level went back from 7 to 6"},
  };
  for (const Case& c : cases) {
    WorldRun run(85);
    store().setIntegerForKey(c.key, c.before);
    run.check();
    store().setIntegerForKey(c.key, c.after);
    run.check();
    const std::vector<std::string>& broken = run.getBrokenRules();
    if (!c.named) {
      EXPECT_TRUE(broken.empty()) << c.what << ": " << (broken.empty() ? "" : broken.front());
    } else {
      ASSERT_EQ(broken.size(), 1u) << c.what;
      EXPECT_NE(broken.front().find(c.named), std::string::npos) << c.what << ": " << broken.front();
    }
    store().setIntegerForKey(c.key, 0);
  }
}

TEST_F(WorldRunTest, EndsTheRunWhenTheLastLevelIsWonOnly) {
  qw::Director& director = qw::Director::getInstance();
  WorldRun run(3);
  run.playEnded(2, true, 100);
  run.playEnded(3, false, 200);
  EXPECT_FALSE(director.isEnding());
  EXPECT_FALSE(run.reachedTheEnd());
  EXPECT_EQ(run.getLevelsWon(), 2);
  run.playEnded(3, true, 300);
  EXPECT_TRUE(run.reachedTheEnd());
  EXPECT_TRUE(director.isEnding());
  EXPECT_EQ(run.getPlays(), 3);
}

}  // namespace
}  // namespace quizway::test
