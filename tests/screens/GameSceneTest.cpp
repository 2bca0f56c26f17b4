// The game screen played headless by injected touches: winning, losing, the
// banked time, the power-ups, rounds and the hint hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/Label.h"
#include "engine/MotionStreak.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "panels/LabelFit.h"
#include "screens/PlayTestSupport.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/LogCapture.h"

namespace quizway::test {
namespace {

using GameSceneTest = PlayTest;

// Building the screen is enough to count a play, with no answer given, so building level 3 twice
// makes the counter 2. The first-visit flag is kept for each level.
TEST_F(GameSceneTest, BuildingCountsThePlayAndLogsTheFirstVisitOnce) {
  GameScene* game = startLevel(3);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(store().getIntegerForKey(progress::kPlayCounter), 1);
  EXPECT_TRUE(store().getBoolForKey(progress::firstTimeLevel(3)));
  // A multiplier of 2 gives 2 * 2.7 + 1 = 6.4 seconds. The product is taken in double and narrowed
  // before the second is added.
  EXPECT_FLOAT_EQ(game->getClockDuration(),
                  static_cast<float>(static_cast<double>(data().timerMultiplier) * 2.7) + 1.0f);
  EXPECT_EQ(static_cast<qw::Node*>(game->getTrail()), game->getChildByTag(GameScene::kTrailTag));
  EXPECT_EQ(game->getButton("Skip")->getTitleText(), "10");
  EXPECT_EQ(LHGetNodeProtocol(game->getGameWorldNode())->getChildNodeWithName("highScore"), nullptr);
  startLevel(3);
  EXPECT_EQ(store().getIntegerForKey(progress::kPlayCounter), 2);
}

// The stock badges are drawn for two digits. Bought packs make three or four
// (ten skips for two gems), and a damaged store may hold a negative stock:
// each count is shown inside its badge.
TEST_F(GameSceneTest, PowerUpCountsStayInsideTheirBadges) {
  const struct {
    int stored;
    const char* shown;
  } cases[] = {{10, "10"}, {99, "99"}, {470, "470"}, {1000, "1000"}, {-99, "0"}};
  for (const auto& c : cases) {
    store().setIntegerForKey(progress::kSkip, c.stored);
    store().setIntegerForKey(progress::kFreeze, c.stored);
    GameScene* game = startLevel(3);
    // The room in a badge is taken as the width of "00" at size 14 in the content's font. Longer
    // counts have to be drawn smaller to fit, while "10" must keep the full size.
    const float badge = measureText("00", data().fontName, 14.0f).width;
    for (const char* name : {"Skip", "Freez"}) {
      qw::ui::Button* button = game->getButton(name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_EQ(button->getTitleText(), c.shown) << name;
      EXPECT_LE(button->getTitleLabel()->getContentSize().width, badge + 0.5f) << name << " " << c.stored;
      if (c.stored == 10) {
        EXPECT_FLOAT_EQ(button->getTitleFontSize(), 14.0f) << "two digits keep their size";
      }
    }
    // A stock of -99 is shown as 0 but stays -99 in the store: the limit belongs to the display
    // only.
    EXPECT_EQ(store().getIntegerForKey(progress::kSkip), c.stored) << "nothing written back";
  }
}

// Relative luminance contrast of two colours, 1 to 21.
double contrast(qw::Color3B a, qw::Color3B b) {
  // Turns an sRGB byte into linear light, with the straight piece of the curve for very dark
  // values. The weights below apply to linear light, not to raw bytes.
  auto channel = [](uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  auto luminance = [&](qw::Color3B c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  // Putting the brighter colour on top makes the order of the arguments irrelevant. The 0.05 keeps
  // black from dividing by zero: white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The statement is drawn in one of seven colours on the street of the level's
// world; each must be readable on each street as the art paints it (large
// bold text: 3.5 : 1 at the least).
TEST_F(GameSceneTest, EveryStatementColourReadsOnEveryWorldsStreet) {
  // One level from each world, 25 apart.
  for (int level : {1, 26, 51, 76}) {
    GameScene* game = startLevel(level);
    ASSERT_NE(game->getStreet(), nullptr) << level;
    // The road: the street's largest picture, under the lanes and kerbs.
    qw::Sprite* street = nullptr;
    float largest = 0.0f;
    // The largest area wins. Children that are not sprites or have no texture are passed over,
    // since there would be no pixel to read from them.
    for (qw::Node* child : game->getStreet()->getChildren()) {
      auto* sprite = dynamic_cast<qw::Sprite*>(child);
      const qw::Rect box = child->getBoundingBox();
      if (sprite && sprite->getTexture() && box.size.width * box.size.height > largest) {
        street = sprite;
        largest = box.size.width * box.size.height;
      }
    }
    ASSERT_NE(street, nullptr) << level;
    const qw::Rect rect = street->getTextureRect();
    // The texture rectangle is scaled before getPixel reads it: with a factor of 2, a point at 100
    // is read at pixel 200.
    const float scale = qw::Director::getInstance().getContentScaleFactor();
    // Three spots on the diagonal around the middle of the road, given as shares of the picture so
    // that they fit a street of any size.
    for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f}, std::pair{0.4f, 0.4f}, std::pair{0.6f, 0.6f}}) {
      const qw::Color4B paint =
          street->getTexture()->getPixel(static_cast<int>((rect.origin.x + rect.size.width * fx) * scale),
                                         static_cast<int>((rect.origin.y + rect.size.height * fy) * scale));
      // A pixel that is not opaque would give the contrast against a colour nobody sees, so the
      // test stops here instead of measuring it.
      ASSERT_EQ(paint.a, 255) << "level " << level << ": not a point of the street";
      const qw::Color3B ground{paint.r, paint.g, paint.b};
      for (uint32_t r = 0; r < 7; ++r) {
        EXPECT_GE(contrast(GameScene::statementColour(r), ground), 3.5)
            << "colour " << r << " on level " << level << "'s street (" << int(paint.r) << ", "
            << int(paint.g) << ", " << int(paint.b) << ")";
      }
    }
  }
}

TEST_F(GameSceneTest, ScriptedWinOfLevelOne) {
  GameScene* game = startLevel(1);
  const int target = data().targetScore;
  ASSERT_GT(target, 0);
  // The loop gives one answer more than the target. With a target of 5, answers 1 to 5 leave the
  // level unwon and the sixth wins it, while the label stops at 5/5.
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
  // The answer past the target counts here as well, although the progress label does not show it.
  EXPECT_EQ(store().getIntegerForKey(progress::kCorrectCounter), target + 1);
}

TEST_F(GameSceneTest, ATargetReachedOnARoundsLastAnswerIsWonWhenTheCarArrives) {
  GameScene* game = startLevel(3);
  // The first round has six statements and later ones five, so rounds end on answers 6, 11, 16 and
  // so on. A target that leaves 1 when divided by 5 therefore falls on the last answer of a round.
  ASSERT_EQ(data().targetScore % 5, 1) << "needs a target one past a round's end";
  // Exactly the target's number of answers, one fewer than the scripted win of level 1 needs: here
  // the arrival of the car settles the win.
  for (int i = 0; i < data().targetScore; ++i) answer(game, true);
  // The target's answer starts a round change: no further answer is asked.
  EXPECT_TRUE(game->isRoundChanging());
  EXPECT_FALSE(game->isGameEnded());
  stepSeconds(GameScene::kCarSeconds);
  EXPECT_TRUE(game->isGameEnded());
  EXPECT_TRUE(data().levelWon);
  EXPECT_EQ(data().correctCount, data().targetScore);
  Result* result = waitForResult();
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->getButton("Next"), nullptr);
}

TEST_F(GameSceneTest, WrongAnswerEarlyEndsWithoutOffer) {
  GameScene* game = startLevel(3);
  answer(game, true);
  answer(game, false);
  // Time enough for a continue offer to appear if one were due; after a single correct answer none
  // is.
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
  // Runs the whole clock and six frames more. With no correct answer there is no continue offer in
  // between, so the play ends at once as a plain time-out, which is the case without a report
  // button.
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
  // Read before the answer, because this statement's remaining time is what gets banked.
  float left = game->clockLeft();
  answer(game, true);
  // Banked on the frame of the answer: at most one frame less than read.
  EXPECT_NEAR(data().bonusTime, left, 2.0f / 60.0f);

  // A freeze: that statement banks nothing.
  float banked = data().bonusTime;
  ASSERT_TRUE(waitForStatement(game));
  tap(game->getButton("Freez"));
  EXPECT_TRUE(game->isFrozen());
  // clockLeft() is negative when no clock is running, which the tests use as the sign for "no
  // clock".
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
  // Sixty frames are one second. With 120 points still to go, the snake must move 120 / 6 = 20; a
  // second freeze that kept the first one's pace would miss this.
  step(60);
  // Three times two seconds for the rest of the way: a sixth of it per second.
  EXPECT_NEAR(snake->getPositionX() - x1, (endX - x1) / 6.0f, 1.0f) << "from " << x0;
  EXPECT_EQ(store().getIntegerForKey(progress::kFreeze), progress::kFirstRunFreeze - 2);
}

TEST_F(GameSceneTest, PowerUpsThatMayNotActSpendNothing) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  // An empty stock must neither start a round change nor go below zero, and the use counter must
  // not rise.
  store().setIntegerForKey(progress::kSkip, 0);
  tap(game->getButton("Skip"));
  EXPECT_FALSE(game->isRoundChanging());
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), 0);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkipCounter), 0);

  store().setIntegerForKey(progress::kSkip, 3);
  // Called directly and not by a tap: touches are off during the drive, so a second tap would
  // never reach skipFunction() and its own guard would go untested. The stock falls from 3 to 2,
  // not to 1.
  game->skipFunction();
  ASSERT_TRUE(game->isRoundChanging());
  game->skipFunction();  // during the car's drive
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), 2);
  // Touches stay off while the car crosses (3 s); its arrival shows the
  // round's first statement.
  EXPECT_TRUE(game->isTouchDisabled());
  // 2.9 seconds stop just short of the 3-second drive and the next 0.2 go past it, so both sides
  // of the arrival are seen.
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
  // Down freezes, a short move does nothing, up skips. The skip has to come last, since its round
  // change turns touches off and would swallow the other swipes.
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
  // A round's size is only known when the next round's first statement shows. The seventh
  // statement records 6 and the twelfth records 5; the limit of 12 answers ends the loop if the
  // rounds never change.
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

// A level and whether the hint hand is expected on it.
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
  // The statement is ready at 0.3 s and the hand due at 1.5 s, so it comes 1.2 s after the wait:
  // absent at 1.0, present at 1.3.
  stepSeconds(0.3f);
  if (!GetParam().hand) {
    EXPECT_EQ(game->getHand(), nullptr);
    return;
  }
  ASSERT_NE(game->getHand(), nullptr);
  qw::Node* correct = game->getButton(data().getAnswer(data().questionIndex) ? "Right" : "Wrong");
  // Both positions are turned into world space, so they can be compared whatever parents the hand
  // and the button have.
  qw::Vec2 hand = game->getHand()->convertToWorldSpaceAR({});
  qw::Vec2 button = correct->convertToWorldSpaceAR({});
  EXPECT_NEAR(hand.x, button.x, 1.0f);
  EXPECT_NEAR(hand.y, button.y, 1.0f);
  // A round change hides the statement, and the hand with it until the next one.
  game->skipFunction();
  EXPECT_EQ(game->getHand(), nullptr);
  stepSeconds(2.9f);
  EXPECT_EQ(game->getHand(), nullptr);
}

// Levels 3 and 12 are the controls, where the hand must stay away.
INSTANTIATE_TEST_SUITE_P(Levels, GameSceneHand,
                         ::testing::Values(HandCase{1, true}, HandCase{11, true}, HandCase{3, false},
                                           HandCase{12, false}));

TEST_F(GameSceneTest, BadLevelNumbersAreClampedWithOneMessage) {
  qw::test::LogCapture log;
  struct Bad {
    float timer;
    qw::Value score;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Each row spoils both values at once: not a number, infinite, negative, zero, huge, and text
  // where a number belongs.
  const Bad cases[] = {{std::nanf(""), qw::Value(-5)}, {inf, qw::Value(0)},
                       {-inf, qw::Value(2000000000)},  {-1.0f, qw::Value(std::nanf(""))},
                       {0.0f, qw::Value(1e30)},        {1e30f, qw::Value("plenty")}};
  for (const Bad& bad : cases) {
    // Levels are stored from index 0, so index 2 is level 3. The record is copied, changed and put
    // back, because the play reads it from data() when it is built.
    qw::ValueMap level = data().levels[2].asValueMap();
    level["Timer Multiplier"] = qw::Value(bad.timer);
    level["Score"] = bad.score;
    data().levels[2] = qw::Value(level);
    GameScene* game = startLevel(3);
    EXPECT_TRUE(std::isfinite(game->getClockDuration())) << bad.timer;
    // The duration is the multiplier times 2.7 plus 1, so anything above 1 second means that the
    // multiplier was brought back above zero.
    EXPECT_GT(game->getClockDuration(), 1.0f) << bad.timer;
    EXPECT_LT(game->getClockDuration(), 60.0f) << bad.timer;
    EXPECT_GE(data().targetScore, kMinScore) << bad.score.asString();
    EXPECT_LE(data().targetScore, kMaxScore) << bad.score.asString();
  }
  auto count = [&log](const std::string& part) {
    return std::count_if(log.lines.begin(), log.lines.end(),
                         [&part](const std::string& line) { return line.find(part) != std::string::npos; });
  };
  // Six builds with bad numbers, yet one message for each key: the report must not repeat with
  // each play.
  EXPECT_EQ(count("\"Timer Multiplier\""), 1);
  EXPECT_EQ(count("\"Score\""), 1);
}

TEST_F(GameSceneTest, EmptyContentPlaysOnAndIsReportedOnce) {
  qw::test::LogCapture log;
  // Emptied before the level is built, so that the very first statement already has to do without
  // content.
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

class GameSceneTutorial : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameSceneTutorial, LevelsTwoFourAndSevenWaitForTheLesson) {
  GameScene* game = startLevel(GetParam());
  stepSeconds(1.5f);
  // The lesson's button is looked up by name through the level kit's side of the scene. Until it
  // is tapped no statement has been asked; the tap brings number 1 and starts its clock.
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
  // The shake has not begun 0.45 seconds into the round change; the thirty frames after that must
  // contain it.
  stepSeconds(0.45f);
  EXPECT_EQ(game->getPosition().x, home.x);
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    step();
    const qw::Vec2 at = game->getPosition();
    // Kept once set, because a shaking screen may pass through its home position on a single
    // frame.
    moved = moved || at.x != home.x || at.y != home.y;
    EXPECT_LE(std::fabs(at.x - home.x), 3.0f);
    EXPECT_LE(std::fabs(at.y - home.y), 3.0f);
  }
  EXPECT_TRUE(moved);
  stepSeconds(1.0f);
  // Compared exactly: a remainder left by each shake would add up over the rounds.
  EXPECT_EQ(game->getPosition().x, home.x);
  EXPECT_EQ(game->getPosition().y, home.y);
}

// A level and the sound of the vehicle that its world sends across.
struct VehicleCase {
  int level;
  const char* sound;
};

class GameSceneVehicle : public PlayTest, public ::testing::WithParamInterface<VehicleCase> {};

TEST_P(GameSceneVehicle, RoundChangeDrivesTheWorldsVehicleAcrossTheStreetInThreeSeconds) {
  GameScene* game = startLevel(GetParam().level);
  ASSERT_TRUE(waitForStatement(game));
  // Empties the recorded sounds, so that the vehicle's sound below can only come from this skip.
  takeSounds();
  game->skipFunction();
  qw::Node* car = game->getCar();
  const float street = game->getStreet()->getContentSize().width;
  const float carWidth = car->getContentSize().width;
  // On a street 400 wide with a car 100 wide, the drive starts at -200 - 100 = -300 and ends at
  // 400 + 50 = 450.
  EXPECT_FLOAT_EQ(car->getPositionX(), -(street / 2.0f) - carWidth);
  EXPECT_TRUE(contains(takeSounds(), GetParam().sound));
  EXPECT_EQ(game->getCarLabel()->getString(), data().getTextName("NewRound"));
  EXPECT_EQ(game->getLine1Label()->getScaleX(), 0.0f);
  EXPECT_EQ(game->getLine2Label()->getScaleX(), 0.0f);
  EXPECT_LT(game->clockLeft(), 0.0f);  // no clock while the car drives
  // Three seconds are 180 frames: after 179 the car is still on its way, and the next frame brings
  // the arrival, the end of the round change and a new clock.
  step(179);
  EXPECT_TRUE(game->isRoundChanging());
  EXPECT_LT(car->getPositionX(), street + carWidth / 2.0f);
  step();
  EXPECT_FLOAT_EQ(car->getPositionX(), street + carWidth / 2.0f);
  EXPECT_FALSE(game->isRoundChanging());
  EXPECT_GT(game->clockLeft(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Worlds, GameSceneVehicle,
                         ::testing::Values(VehicleCase{3, "sounds/car.wav"},
                                           VehicleCase{30, "sounds/car.wav"},
                                           VehicleCase{60, "sounds/trolley.wav"},
                                           VehicleCase{80, "sounds/bike.wav"}));

struct VoiceCase {
  int language;
  std::vector<std::string> right;  // the voices a correct "Right" may say
  std::vector<std::string> wrong;  // and a correct "Wrong"
};

class GameSceneVoice : public PlayTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(GameSceneVoice, ACorrectJudgementIsSpokenAndDancedByItsButton) {
  const VoiceCase& c = GetParam();
  data().language = c.language;
  // The language is set first and the content loaded after it, both before the level is built, so
  // that the play starts with that language's data.
  data().loadData();
  GameScene* game = startLevel(24);
  bool heard[2] = {false, false};
  // Whether a statement is true is up to the content, so the loop answers until both kinds have
  // come up. Ten answers stay below level 24's target of 12, so the play cannot be won meanwhile.
  for (int i = 0; i < 10 && !(heard[0] && heard[1]); ++i) {
    ASSERT_TRUE(waitForStatement(game));
    const bool truth = data().getAnswer(data().questionIndex);
    takeSounds();
    tap(game->getButton(truth ? "Right" : "Wrong"));
    const std::vector<std::string> sounds = takeSounds();
    const std::vector<std::string>& allowed = truth ? c.right : c.wrong;
    const auto spoken = std::count_if(sounds.begin(), sounds.end(), [&allowed](const std::string& path) {
      return contains(allowed, path);
    });
    // Exactly one voice of the right kind: silence and two voices at once both fail.
    EXPECT_EQ(spoken, 1) << "answer " << i + 1 << (truth ? " right" : " wrong");
    ASSERT_NE(game->getCharacter()->getCurrent(0), nullptr);
    EXPECT_EQ(game->getCharacter()->getCurrent(0)->animation->name, truth ? "yes" : "no");
    heard[truth ? 0 : 1] = true;
  }
  EXPECT_TRUE(heard[0] && heard[1]) << "the level never asked both kinds of statement";
}

// Turkish has several voices for each judgement and any one of them will do. English and Arabic
// share one for each.
INSTANTIATE_TEST_SUITE_P(
    Languages, GameSceneVoice,
    ::testing::Values(VoiceCase{DataShared::kTurkish,
                                {"sounds/Evet1.wav", "sounds/Evet2.wav", "sounds/Evet3.wav"},
                                {"sounds/hayir1.wav", "sounds/hayir2.wav", "sounds/hayir3.wav",
                                 "sounds/hayir4.wav"}},
                      VoiceCase{DataShared::kEnglish, {"sounds/yesA.wav"}, {"sounds/no.wav"}},
                      VoiceCase{DataShared::kArabic, {"sounds/yesA.wav"}, {"sounds/no.wav"}}));

TEST_F(GameSceneTest, TrailFollowsTheFingerColouredByItsDirection) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  const qw::Vec2 start = game->getStreet()->convertToWorldSpace({20.0f, 20.0f});
  struct Move {
    qw::Vec2 by;
    qw::Color3B colour;
  };
  // A vertical move past 100 decides first: straight up is also left of start + 40, yet it gets
  // the upward colour. Below that the horizontal side decides, as in the third and fourth rows.
  const Move moves[] = {
      {{0.0f, 120.0f}, {70, 123, 222}},    // up past 100
      {{30.0f, -120.0f}, {157, 76, 209}},  // down past 100
      {{-30.0f, 90.0f}, {242, 90, 117}},   // left of start + 40
      {{80.0f, -90.0f}, {123, 211, 161}},  // right of start + 40
      {{40.0f, 0.0f}, {255, 255, 255}},    // exactly + 40: as it began
  };
  for (const Move& move : moves) {
    touch(qw::TouchPhase::Began, start);
    step();
    // Each touch starts white again, so the colour of the previous move must not carry over.
    EXPECT_EQ(game->getTrail()->getColor(), (qw::Color3B{255, 255, 255}));
    EXPECT_EQ(game->getTrail()->getPosition(), start);
    touch(qw::TouchPhase::Moved, start + move.by);
    step();
    EXPECT_EQ(game->getTrail()->getColor(), move.colour) << move.by.x << ", " << move.by.y;
    EXPECT_EQ(game->getTrail()->getPosition(), start + move.by);
    // Lifting the finger at the far end of a long vertical move would count as a swipe and skip or
    // freeze, spoiling the moves that follow.
    touch(qw::TouchPhase::Ended, start);  // back where it began: no swipe
    step();
  }
  EXPECT_FALSE(game->isRoundChanging());
  EXPECT_FALSE(game->isFrozen());
}

// Every statement of the play a picture: all the content's picture questions
// in every category.
void onlyPictures(DataShared& data, const std::string& frameOverride = {}) {
  // Call this before the level is built. A non-empty `frameOverride` gives every record that
  // picture name, which the missing-frame test uses.
  qw::ValueVector pictures;
  for (const qw::ValueVector& category : data.categories) {
    for (const qw::Value& entry : category) {
      qw::ValueMap record = entry.asValueMap();
      // A first line of "{}" marks a picture question; all other records are left out.
      if (record["Answer Line 1"].asString() != "{}") continue;
      if (!frameOverride.empty()) record["Image"] = qw::Value(frameOverride);
      pictures.emplace_back(record);
    }
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_FALSE(pictures.empty());
  // Every category gets the same list, so it does not matter which one a level draws from.
  for (qw::ValueVector& category : data.categories) category = pictures;
}

TEST_F(GameSceneTest, PictureStatementGrowsInTheStreetAndGoesWithIt) {
  onlyPictures(data());
  GameScene* game = startLevel(3);
  // Stops on the first frame that has a picture, while it is still growing; a longer wait would
  // find it at full size and fail the scale check below.
  ASSERT_TRUE(stepUntil([game] { return game->getQuestionPicture() != nullptr; }));
  qw::Node* street = game->getStreet();
  for (int statement = 0; statement < 3; ++statement) {
    qw::Sprite* picture = game->getQuestionPicture();
    ASSERT_NE(picture, nullptr) << statement;
    EXPECT_EQ(picture->getParent(), street);
    EXPECT_LT(picture->getScaleX(), 1.0f);
    const float height = street->getContentSize().height;
    const bool oneLine = data().getLine2(data().questionIndex).empty();
    EXPECT_FLOAT_EQ(picture->getPositionX(), game->getLine1Label()->getPositionX());
    // On a street 340 high, a picture without a second line stands at 340 / 1.7 = 200, and one
    // with a line of text at about 262.
    EXPECT_FLOAT_EQ(picture->getPositionY(), oneLine ? height / 1.7f : height / 1.3f);
    // The first line's text is "{}", so its label has to stay hidden behind the picture.
    EXPECT_EQ(game->getLine1Label()->getScaleX(), 0.0f);
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
    answer(game, true);
    // The next statement's picture has replaced it: one in the street at a time.
    EXPECT_EQ(std::count_if(street->getChildren().begin(), street->getChildren().end(),
                            [](qw::Node* child) { return child->getName() == GameScene::kPictureName; }),
              1);
  }
}

TEST_F(GameSceneTest, MissingPictureFrameIsReportedOnceAndThePlayGoesOn) {
  qw::test::LogCapture log;
  // The name has no file ending; the message searched for below shows that ".png" is added when
  // the frame is looked up.
  onlyPictures(data(), "nowhere-to-be-found");
  GameScene* game = startLevel(3);
  for (int statement = 0; statement < 3; ++statement) {
    ASSERT_TRUE(waitForStatement(game)) << statement;
    EXPECT_EQ(game->getQuestionPicture(), nullptr);
    // A statement without its picture still has to run a clock, or the play would wait forever.
    EXPECT_GT(game->clockLeft(), 0.0f);
    answer(game, true);
  }
  EXPECT_FALSE(game->isGameEnded());
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& line) {
                            return line.find("nowhere-to-be-found.png") != std::string::npos;
                          }),
            1);
}

TEST_F(GameSceneTest, BackLeavesForTheMapWhenTouchesAreOnAndStoresNothingMore) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  game->skipFunction();  // touches are off while the car crosses
  tap(game->getButton("Back"));
  stepSeconds(0.5f);
  // The same scene object is still running, so the tap during the drive was ignored and not merely
  // delayed.
  EXPECT_EQ(running<GameScene>(), game);
  ASSERT_TRUE(waitForStatement(game));
  answer(game, true);
  ASSERT_TRUE(waitForStatement(game));
  tap(game->getButton("Back"));
  EXPECT_TRUE(stepUntil([] { return running<MapScene>() != nullptr; }, 60));
  // One correct answer was given, but leaving by the back button is not a result: level, high
  // score and stars stay at 0.
  EXPECT_EQ(store().getIntegerForKey(progress::kYourLevel), 0);
  EXPECT_EQ(store().getIntegerForKey(progress::kHighScore), 0);
  EXPECT_EQ(store().getIntegerForKey(progress::starsForLevel(3)), 0);
}

// The map is built a moment after the back button, under the fade's cover: a
// clock that runs out meanwhile ends nothing (no sound, no screenshot, no
// continue offer, due after six right answers), and the play stands still
// from the press.
TEST_F(GameSceneTest, LeavingFreezesThePlayUntilTheNextScreenIsBuilt) {
  // With no correct answers a clock that runs out would end the play at once; with six it would
  // bring the continue offer. Leaving has to prevent both.
  for (int answered : {0, 6}) {
    SCOPED_TRACE(answered);
    GameScene* game = startLevel(20);
    // Leaves room for one more answer, so the play is not already won when Back is pressed.
    ASSERT_GT(data().targetScore, answered + 1);
    for (int i = 0; i < answered; ++i) {
      ASSERT_TRUE(waitForStatement(game));
      answer(game, true);
    }
    ASSERT_TRUE(waitForStatement(game));
    ASSERT_FALSE(game->isRoundChanging());
    // Three frames of clock left: it would run out before the map is built.
    stepSeconds(game->clockLeft() - 3.0 / 60.0);
    ASSERT_GT(game->clockLeft(), 0.0f);
    (void)takeSounds();
    // Read just before the press, so that any screenshot taken on the way out shows as a
    // difference.
    const int screenshots = SDKShared::getInstance()->getScreenshotCounter();
    tap(game->getButton("Back"));
    // The play counts as ended from the press itself, before the map exists, which is what keeps
    // the last three frames of clock from doing anything.
    EXPECT_TRUE(game->isGameEnded());
    ASSERT_TRUE(stepUntil([] { return running<MapScene>() != nullptr; }, 60));
    EXPECT_FALSE(contains(takeSounds(), "sounds/lose.wav"));
    EXPECT_FALSE(data().endedByTimeout);
    EXPECT_EQ(offer(game), nullptr);
    EXPECT_EQ(SDKShared::getInstance()->getScreenshotCounter(), screenshots);
  }
}

}  // namespace
}  // namespace quizway::test
