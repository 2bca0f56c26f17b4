// Keyboard play on the game scene: each key presses its button as a finger
// would, with the buttons' refusals; Space pauses with the clock stopped;
// a focus loss pauses; Enter presses a panel's default button; a tick or a
// cross with its own sound follows each judgement.

#include <algorithm>
#include <string>

#include "engine/AudioEngine.h"
#include "panels/OverlayPanel.h"
#include "panels/PauseOverlay.h"
#include "screens/JudgementMark.h"
#include "screens/PlayKeys.h"
#include "screens/PlayTestSupport.h"
#include "screens/ScreenConventions.h"

namespace quizway::test {
namespace {

class PlayKeysTest : public PlayTest {
 protected:
  /// A key pressed, held a frame, released, and one more frame.
  static void press(qw::KeyCode key) {
    qw::Director& director = qw::Director::getInstance();
    director.queueKey(key, true);
    step();
    director.queueKey(key, false);
    step();
  }

  static void focusLost() {
    qw::Director::getInstance().queueFocus(false);
    step();
  }

  static bool played(const std::string& path) {
    const auto& list = qw::AudioEngine::getInstance().getPlayed();
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.path == path; });
  }

  /// The key that judges the statement on screen `correctly` (or not).
  static qw::KeyCode judgeKey(bool correctly, bool letters = false) {
    const bool truth = data().getAnswer(data().questionIndex);
    if (truth == correctly) return letters ? qw::KeyCode::J : qw::KeyCode::Right;
    return letters ? qw::KeyCode::F : qw::KeyCode::Left;
  }
};

TEST_F(PlayKeysTest, EachKeyActsAsItsButton) {
  struct Case {
    qw::KeyCode key;
    const char* button;
  };
  for (Case c :
       {Case{qw::KeyCode::Left, "Wrong"}, Case{qw::KeyCode::F, "Wrong"}, Case{qw::KeyCode::Right, "Right"},
        Case{qw::KeyCode::J, "Right"}, Case{qw::KeyCode::Up, "Skip"}, Case{qw::KeyCode::Down, "Freez"},
        Case{qw::KeyCode::Back, "Back"}}) {
    EXPECT_STREQ(PlayKeys::buttonFor(c.key), c.button);
  }
  EXPECT_EQ(PlayKeys::buttonFor(qw::KeyCode::Enter), nullptr);

  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  // Right and J, Left and F judge; a correct judgement counts.
  for (bool letters : {false, true}) {
    const int before = data().correctCount;
    ASSERT_TRUE(waitForStatement(game));
    qw::AudioEngine::getInstance().clearPlayed();
    press(judgeKey(true, letters));
    EXPECT_EQ(data().correctCount, before + 1) << (letters ? "J/F" : "arrows");
    // The button's own sounds: pressed on the way down, released on the way up.
    EXPECT_TRUE(played(kPressOnSound));
    EXPECT_TRUE(played(kPressOffSound));
  }
  // Down freezes, Up skips; each spends one.
  ASSERT_TRUE(waitForStatement(game));
  press(qw::KeyCode::Down);
  EXPECT_TRUE(game->isFrozen());
  EXPECT_EQ(store().getIntegerForKey(progress::kFreeze), progress::kFirstRunFreeze - 1);
  press(qw::KeyCode::Up);
  EXPECT_TRUE(game->isRoundChanging());
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), progress::kFirstRunSkip - 1);
}

TEST_F(PlayKeysTest, KeysAreRefusedWhileTouchesAreDisabled) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  press(judgeKey(true));
  ASSERT_EQ(data().correctCount, 1);
  // The 0.3 s pause after an answer: every key is refused as a tap would be.
  ASSERT_TRUE(game->isTouchDisabled());
  const int skips = store().getIntegerForKey(progress::kSkip);
  const int freezes = store().getIntegerForKey(progress::kFreeze);
  qw::Director& director = qw::Director::getInstance();
  for (qw::KeyCode key : {qw::KeyCode::Right, qw::KeyCode::Left, qw::KeyCode::Up, qw::KeyCode::Down}) {
    director.queueKey(key, true);
    director.queueKey(key, false);
  }
  step();
  EXPECT_EQ(data().correctCount, 1);
  EXPECT_FALSE(game->isGameEnded());
  EXPECT_FALSE(game->isRoundChanging());
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), skips);
  EXPECT_EQ(store().getIntegerForKey(progress::kFreeze), freezes);

  // And while the car crosses after a skip.
  ASSERT_TRUE(waitForStatement(game));
  press(qw::KeyCode::Up);
  ASSERT_TRUE(game->isRoundChanging());
  press(qw::KeyCode::Up);
  press(qw::KeyCode::Down);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), skips - 1);
  EXPECT_EQ(store().getIntegerForKey(progress::kFreeze), freezes);
}

TEST_F(PlayKeysTest, AKeyHeldIsAButtonHeld) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  qw::Director& director = qw::Director::getInstance();
  const qw::KeyCode key = judgeKey(true);
  director.queueKey(key, true);
  step(10);
  // Pressed look, nothing judged until the key comes up.
  EXPECT_TRUE(game->getButton(key == qw::KeyCode::Right ? "Right" : "Wrong")->isHighlighted());
  EXPECT_EQ(data().correctCount, 0);
  director.queueKey(key, false);
  step();
  EXPECT_EQ(data().correctCount, 1);
  EXPECT_FALSE(game->getButton(key == qw::KeyCode::Right ? "Right" : "Wrong")->isHighlighted());
}

TEST_F(PlayKeysTest, SpacePausesWithTheClockStoppedAndGoesOn) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  step(20);
  press(qw::KeyCode::Space);
  ASSERT_TRUE(PauseOverlay::isPaused(game));
  const float left = game->clockLeft();
  const float x = game->getSnake()->getPositionX();
  // The statement cannot be read under the pause: the layer over it is opaque
  // and covers the lines wherever they are.
  const PauseOverlay* overlay = PauseOverlay::find(game);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getDisplayedOpacity(), 255);
  const qw::Rect covered{overlay->convertToWorldSpace({0.0f, 0.0f}), overlay->getContentSize()};
  for (const qw::Label* line : {game->getLine1Label(), game->getLine2Label()}) {
    if (!line || !line->isVisible() || line->getString().empty()) continue;
    const qw::Rect box = line->getBoundingBox();
    const qw::Vec2 low = line->getParent()->convertToWorldSpace(box.origin);
    const qw::Vec2 high = line->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    EXPECT_TRUE(covered.containsPoint(low) && covered.containsPoint(high)) << line->getString();
  }
  step(240);  // longer than the clock gives a statement
  EXPECT_FLOAT_EQ(game->clockLeft(), left);
  EXPECT_FLOAT_EQ(game->getSnake()->getPositionX(), x);
  EXPECT_FALSE(game->isGameEnded());

  // Paused, the game's keys and taps do nothing.
  press(judgeKey(true));
  tap(game->getButton("Right"));
  EXPECT_EQ(data().correctCount, 0);
  // The tap on the overlay went on with the play; Space pauses and resumes again.
  EXPECT_FALSE(PauseOverlay::isPaused(game));
  press(qw::KeyCode::Space);
  ASSERT_TRUE(PauseOverlay::isPaused(game));
  press(qw::KeyCode::Space);
  EXPECT_FALSE(PauseOverlay::isPaused(game));
  step(30);
  EXPECT_LT(game->clockLeft(), left - 0.4f);
  press(judgeKey(true));
  EXPECT_EQ(data().correctCount, 1);
}

TEST_F(PlayKeysTest, LosingTheFocusPausesThePlay) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  focusLost();
  ASSERT_TRUE(PauseOverlay::isPaused(game));
  const float left = game->clockLeft();
  qw::Director::getInstance().queueFocus(true);
  step(60);
  // Coming back does not go on by itself: the player was away.
  EXPECT_TRUE(PauseOverlay::isPaused(game));
  EXPECT_FLOAT_EQ(game->clockLeft(), left);
  press(qw::KeyCode::Space);
  EXPECT_FALSE(PauseOverlay::isPaused(game));
}

TEST_F(PlayKeysTest, EnterPressesTheTutorialsButtonAndThePlayBegins) {
  GameScene* game = startLevel(2);  // opens the tutorial panel
  step(90);
  ASSERT_TRUE(OverlayPanel::isShownOver(game));
  // The game's keys wait while the panel is up.
  press(qw::KeyCode::Up);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), progress::kFirstRunSkip);
  press(qw::KeyCode::Enter);
  EXPECT_TRUE(stepUntil([game] { return !OverlayPanel::isShownOver(game); }, 180));
  EXPECT_TRUE(waitForStatement(game));
}

TEST_F(PlayKeysTest, EnterPaysTheContinueOfferWhenThereAreGems) {
  GameScene* game = startLevel(24);  // a target well past the six answers an offer needs
  for (int i = 0; i < 6; ++i) answer(game, true);
  ASSERT_TRUE(waitForStatement(game));
  const int gems = store().getIntegerForKey(progress::kGems);
  press(judgeKey(false));
  ASSERT_TRUE(stepUntil([game] { return offer(game) != nullptr; }, 60));
  step(10);
  // A pause holds the offer's countdown too, and Enter waits under it.
  press(qw::KeyCode::Space);
  ASSERT_TRUE(PauseOverlay::isPaused(game));
  press(qw::KeyCode::Enter);
  step(300);  // past the countdown's 125 frames
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), gems);
  EXPECT_FALSE(game->isGameEnded());
  ASSERT_NE(offer(game), nullptr);
  press(qw::KeyCode::Space);
  press(qw::KeyCode::Enter);
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), gems - 2);
  EXPECT_TRUE(waitForStatement(game));
  EXPECT_FALSE(game->isGameEnded());
}

TEST_F(PlayKeysTest, EachJudgementShowsItsShapeAndSound) {
  GameScene* game = startLevel(3);
  ASSERT_TRUE(waitForStatement(game));
  qw::AudioEngine::getInstance().clearPlayed();
  press(judgeKey(true));
  auto* mark = dynamic_cast<JudgementMark*>(game->getStreet()->getChildByName(JudgementMark::kName));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->getKind(), JudgementMark::Kind::Tick);
  EXPECT_TRUE(played(JudgementMark::kTickSound));
  EXPECT_FALSE(played(JudgementMark::kCrossSound));
  step(60);  // gone after a moment
  EXPECT_EQ(game->getStreet()->getChildByName(JudgementMark::kName), nullptr);

  ASSERT_TRUE(waitForStatement(game));
  qw::AudioEngine::getInstance().clearPlayed();
  press(judgeKey(false));
  mark = dynamic_cast<JudgementMark*>(game->getStreet()->getChildByName(JudgementMark::kName));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->getKind(), JudgementMark::Kind::Cross);
  EXPECT_TRUE(played(JudgementMark::kCrossSound));
  EXPECT_FALSE(played(JudgementMark::kTickSound));
}

TEST_F(PlayKeysTest, AWholeLevelIsWonWithTheKeyboardAlone) {
  GameScene* game = startLevel(5);
  int answers = 0;
  // Until the play ends: a won level ends on an answer or when the car that
  // follows one arrives.
  auto ready = [game] {
    return game->isGameEnded() ||
           (!game->isTouchDisabled() && !game->isRoundChanging() &&
            game->getSnake()->getNumberOfRunningActions() > 0 && game->getLine2Label()->getScaleX() == 1.0f);
  };
  while (answers <= data().targetScore + 1) {
    ASSERT_TRUE(stepUntil(ready)) << "answer " << answers;
    if (game->isGameEnded()) break;
    press(judgeKey(true, answers % 2 == 1));
    ++answers;
  }
  EXPECT_TRUE(data().levelWon);
  EXPECT_GT(answers, data().targetScore - 1);
  EXPECT_NE(waitForResult(), nullptr);
}

}  // namespace
}  // namespace quizway::test
