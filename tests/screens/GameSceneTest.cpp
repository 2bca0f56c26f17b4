// The game screen played headless by injected touches: winning, losing, the
// banked time, the power-ups, rounds and the hint hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Label.h"
#include "engine/MotionStreak.h"
#include "engine/Sprite.h"
#include "screens/PlayTestSupport.h"
#include "support/LogCapture.h"

namespace quizway::test {
namespace {

using GameSceneTest = PlayTest;

TEST_F(GameSceneTest, BuildingCountsThePlayAndLogsTheFirstVisitOnce) {
  GameScene* game = startLevel(3);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(store().getIntegerForKey(progress::kPlayCounter), 1);
  EXPECT_TRUE(store().getBoolForKey(progress::firstTimeLevel(3)));
  EXPECT_FLOAT_EQ(game->getClockDuration(),
                  static_cast<float>(static_cast<double>(data().timerMultiplier) * 2.7) + 1.0f);
  EXPECT_EQ(static_cast<qw::Node*>(game->getTrail()), game->getChildByTag(GameScene::kTrailTag));
  EXPECT_EQ(game->getButton("Skip")->getTitleText(), "10");
  EXPECT_EQ(LHGetNodeProtocol(game->getGameWorldNode())->getChildNodeWithName("highScore"), nullptr);
  startLevel(3);
  EXPECT_EQ(store().getIntegerForKey(progress::kPlayCounter), 2);
}

TEST_F(GameSceneTest, ScriptedWinOfLevelOne) {
  GameScene* game = startLevel(1);
  const int target = data().targetScore;
  ASSERT_GT(target, 0);
  for (int i = 0; i <= target; ++i) {
    answer(game, true);
    if (i < target) {
      EXPECT_FALSE(data().levelWon) << "answer " << i + 1;
    }
    // The progress label never runs past the target.
    int shown = std::stoi(game->getProgressLabel()->getString());
    EXPECT_LE(shown, target);
  }
  EXPECT_TRUE(data().levelWon);
  EXPECT_EQ(data().correctCount, target + 1);
  EXPECT_EQ(game->getProgressLabel()->getString(), std::to_string(target) + "/" + std::to_string(target));
  Result* result = waitForResult();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(store().getIntegerForKey(progress::kYourLevel), 1);
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), progress::kFirstRunGems + 1);
  EXPECT_GE(store().getIntegerForKey(progress::starsForLevel(1)), 1);
  EXPECT_EQ(store().getIntegerForKey(progress::kCorrectCounter), target + 1);
}

TEST_F(GameSceneTest, WrongAnswerEarlyEndsWithoutOffer) {
  GameScene* game = startLevel(3);
  answer(game, true);
  answer(game, false);
  stepSeconds(0.35f);
  EXPECT_EQ(offer(game), nullptr);
  EXPECT_TRUE(game->isGameEnded());
  EXPECT_FALSE(data().endedByTimeout);
  ASSERT_NE(waitForResult(), nullptr);
  EXPECT_EQ(store().getIntegerForKey(progress::kYourLevel), 0);
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), progress::kFirstRunGems);
}

TEST_F(GameSceneTest, ClockRunOutEndsThePlayByTimeout) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  stepSeconds(game->getClockDuration() + 0.1f);
  EXPECT_TRUE(game->isGameEnded());
  EXPECT_TRUE(data().endedByTimeout);
  Result* result = waitForResult();
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->hasReportButton());
}

TEST_F(GameSceneTest, TimeIsBankedOnlyThroughTheRunningClock) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  stepSeconds(0.5f);
  float left = game->clockLeft();
  answer(game, true);
  // Banked on the frame of the answer: at most one frame less than read.
  EXPECT_NEAR(data().bonusTime, left, 2.0f / 60.0f);

  // A freeze: that statement banks nothing.
  float banked = data().bonusTime;
  ASSERT_TRUE(waitForStatement(game));
  tap(game->getButton("Freez"));
  EXPECT_TRUE(game->isFrozen());
  EXPECT_LT(game->clockLeft(), 0.0f);  // the slow move carries no tag
  answer(game, true);
  EXPECT_FLOAT_EQ(data().bonusTime, banked);

  // A skip: a round change, nothing banked.
  ASSERT_TRUE(waitForStatement(game));
  tap(game->getButton("Skip"));
  EXPECT_TRUE(game->isRoundChanging());
  EXPECT_FLOAT_EQ(data().bonusTime, banked);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), progress::kFirstRunSkip - 1);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkipCounter), 1);
  EXPECT_EQ(store().getIntegerForKey(progress::kFreezeCounter), 1);
}

TEST_F(GameSceneTest, SecondFreezeOfAStatementStartsFromTwoSeconds) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  tap(game->getButton("Freez"));
  qw::Node* snake = game->getSnake();
  const float endX = game->getStreet()->getContentSize().width / 2.0f;
  float x0 = snake->getPositionX();
  tap(game->getButton("Freez"));
  float x1 = snake->getPositionX();
  step(60);
  // Three times two seconds for the rest of the way: a sixth of it per second.
  EXPECT_NEAR(snake->getPositionX() - x1, (endX - x1) / 6.0f, 1.0f) << "from " << x0;
  EXPECT_EQ(store().getIntegerForKey(progress::kFreeze), progress::kFirstRunFreeze - 2);
}

TEST_F(GameSceneTest, PowerUpsThatMayNotActSpendNothing) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  store().setIntegerForKey(progress::kSkip, 0);
  tap(game->getButton("Skip"));
  EXPECT_FALSE(game->isRoundChanging());
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), 0);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkipCounter), 0);

  store().setIntegerForKey(progress::kSkip, 3);
  game->skipFunction();
  ASSERT_TRUE(game->isRoundChanging());
  game->skipFunction();  // during the car's drive
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), 2);
  // Touches stay off while the car crosses (3 s); its arrival shows the
  // round's first statement.
  EXPECT_TRUE(game->isTouchDisabled());
  stepSeconds(2.9f);
  EXPECT_TRUE(game->isTouchDisabled());
  EXPECT_EQ(game->getLine1Label()->getScaleX(), 0.0f);
  stepSeconds(0.2f);
  EXPECT_FALSE(game->isRoundChanging());
  EXPECT_GT(game->clockLeft(), 0.0f);
}

TEST_F(GameSceneTest, SwipesSkipUpAndFreezeDown) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  const qw::Vec2 open = game->getStreet()->convertToWorldSpace({20.0f, 20.0f});
  swipe(open, -150.0f);
  EXPECT_TRUE(game->isFrozen());
  swipe(open, 40.0f);  // too short: nothing
  EXPECT_FALSE(game->isRoundChanging());
  swipe(open, 150.0f);
  EXPECT_TRUE(game->isRoundChanging());
}

TEST_F(GameSceneTest, FirstRoundHasSixStatementsAndLaterRoundsFive) {
  GameScene* game = startLevel(24);  // target 12: a third round follows the second
  ASSERT_GE(data().targetScore, 11);
  int firstRound = data().roundCount;
  int answered = 0;
  std::vector<int> statementsPerRound;
  int round = firstRound;
  int inRound = 0;
  while (statementsPerRound.size() < 2 && answered < 12) {
    ASSERT_TRUE(waitForStatement(game));
    if (data().roundCount != round) {
      statementsPerRound.push_back(inRound);
      round = data().roundCount;
      inRound = 0;
    }
    ++inRound;
    answer(game, true);
    ++answered;
  }
  ASSERT_EQ(statementsPerRound.size(), 2u);
  EXPECT_EQ(statementsPerRound[0], 6);
  EXPECT_EQ(statementsPerRound[1], 5);
}

struct HandCase {
  int level;
  bool hand;
};

class GameSceneHand : public PlayTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(GameSceneHand, HintHandPointsAtTheCorrectButtonOnLevelsOneAndEleven) {
  GameScene* game = startLevel(GetParam().level);
  ASSERT_TRUE(waitForStatement(game));
  // Ready 0.3 s after it appeared (line 2's growth); the hand follows at 1.5 s.
  stepSeconds(1.0f);
  EXPECT_EQ(game->getHand(), nullptr);
  stepSeconds(0.3f);
  if (!GetParam().hand) {
    EXPECT_EQ(game->getHand(), nullptr);
    return;
  }
  ASSERT_NE(game->getHand(), nullptr);
  qw::Node* correct = game->getButton(data().getAnswer(data().questionIndex) ? "Right" : "Wrong");
  qw::Vec2 hand = game->getHand()->convertToWorldSpaceAR({});
  qw::Vec2 button = correct->convertToWorldSpaceAR({});
  EXPECT_NEAR(hand.x, button.x, 1.0f);
  EXPECT_NEAR(hand.y, button.y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameSceneHand,
                         ::testing::Values(HandCase{1, true}, HandCase{11, true}, HandCase{3, false},
                                           HandCase{12, false}));

TEST_F(GameSceneTest, BadLevelNumbersAreClampedWithOneMessage) {
  qw::test::LogCapture log;
  for (float bad : {std::nanf(""), -1.0f, 0.0f, 1e30f}) {
    qw::ValueMap level = data().levels[2].asValueMap();
    level["Timer Multiplier"] = qw::Value(bad);
    level["Score"] = qw::Value(-5);
    data().levels[2] = qw::Value(level);
    GameScene* game = startLevel(3);
    EXPECT_TRUE(std::isfinite(game->getClockDuration()));
    EXPECT_GT(game->getClockDuration(), 1.0f);
    EXPECT_LT(game->getClockDuration(), 60.0f);
    EXPECT_GT(data().targetScore, 0);
  }
  auto count = [&log](const std::string& part) {
    return std::count_if(log.lines.begin(), log.lines.end(),
                         [&part](const std::string& line) { return line.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("\"Timer Multiplier\""), 1);
  EXPECT_EQ(count("\"Score\""), 1);
}

}  // namespace
}  // namespace quizway::test

namespace quizway::test {
namespace {

TEST_F(GameSceneTest, EmptyContentPlaysOnAndIsReportedOnce) {
  qw::test::LogCapture log;
  for (qw::ValueVector& category : data().categories) category.clear();
  GameScene* game = startLevel(5);  // always category 1
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(waitForStatement(game)) << i;
    EXPECT_GT(game->clockLeft(), 0.0f);  // a clock that ends
    answer(game, true);
  }
  EXPECT_FALSE(game->isGameEnded());
  auto count = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
    return line.find("category 1 has no questions") != std::string::npos;
  });
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace quizway::test

namespace quizway::test {
namespace {

class GameSceneTutorial : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameSceneTutorial, LevelsTwoFourAndSevenWaitForTheLesson) {
  GameScene* game = startLevel(GetParam());
  stepSeconds(1.5f);
  qw::Node* ok = static_cast<LHNodeProtocol*>(game)->getChildNodeWithName("mOkADs1");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(game->getStatementNumber(), 0);
  tap(ok);
  EXPECT_EQ(game->getStatementNumber(), 1);
  EXPECT_GT(game->clockLeft(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameSceneTutorial, ::testing::Values(2, 4, 7));

TEST_F(GameSceneTest, RoundChangeShakesTheScreenAndPutsItBack) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  const qw::Vec2 home = game->getPosition();
  game->skipFunction();
  stepSeconds(0.45f);
  EXPECT_EQ(game->getPosition().x, home.x);
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    step();
    const qw::Vec2 at = game->getPosition();
    moved = moved || at.x != home.x || at.y != home.y;
    EXPECT_LE(std::fabs(at.x - home.x), 3.0f);
    EXPECT_LE(std::fabs(at.y - home.y), 3.0f);
  }
  EXPECT_TRUE(moved);
  stepSeconds(1.0f);
  EXPECT_EQ(game->getPosition().x, home.x);
  EXPECT_EQ(game->getPosition().y, home.y);
}

}  // namespace
}  // namespace quizway::test
