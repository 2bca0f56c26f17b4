// The continue offer over a lost play: when it comes, its price, paying,
// promising a video and paying the debt on the next result screen, and the
// countdown running out.

#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "panels/DeathTimer.h"
#include "screens/PlayTestSupport.h"

namespace quizway::test {
namespace {

class DeathTimerTest : public PlayTest {
 protected:
  // Level 24: target 12, no tutorial, room for three offers.
  GameScene* playSixCorrect() {
    GameScene* game = startLevel(24);
    for (int i = 0; i < 6; ++i) answer(game, true);
    return game;
  }

  // Loses the statement on screen by a wrong judgement; steps to the offer.
  static void lose(GameScene* game) {
    answer(game, false);
    stepSeconds(0.35f);
  }

  static std::string priceText(GameScene* game) {
    qw::Node* pay = offerButton(game, "PayGems");
    auto* label = pay ? dynamic_cast<qw::Label*>(pay->getChildByName("priceLabel")) : nullptr;
    return label ? label->getString() : std::string();
  }
};

TEST(DeathTimerPrice, DoublesFromTwoWithEachOffer) {
  const int expected[] = {2, 4, 8, 16, 32};
  for (int offer = 1; offer <= 5; ++offer) EXPECT_EQ(DeathTimer::priceFor(offer), expected[offer - 1]);
  EXPECT_GT(DeathTimer::priceFor(40), 0);  // no overflow however long a play runs
}

TEST_F(DeathTimerTest, OfferComesOncePerStatementAndPaysWithExactlyThePrice) {
  GameScene* game = playSixCorrect();
  store().setIntegerForKey(progress::kGems, 2);
  lose(game);
  ASSERT_NE(offer(game), nullptr);
  EXPECT_EQ(game->getContinueOffers(), 1);
  EXPECT_EQ(priceText(game), "-2");  // written as the gem shop writes a cost
  stepSeconds(1.0f);                 // the banner has popped in
  tap(offerButton(game, "PayGems"));
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 0);
  // The play goes on with a new round and no time banked for the lost one.
  EXPECT_TRUE(game->isRoundChanging());
  EXPECT_FALSE(game->isGameEnded());
  stepSeconds(1.4f);
  EXPECT_EQ(offer(game), nullptr);  // removed 1.3 s after closing

  // The next offer of this play asks 4: one gem less refuses the payment.
  store().setIntegerForKey(progress::kGems, 3);
  lose(game);
  ASSERT_NE(offer(game), nullptr);
  EXPECT_EQ(priceText(game), "-4");
  stepSeconds(1.0f);
  tap(offerButton(game, "PayGems"));
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 3);
  EXPECT_FALSE(offerButton(game, "PayGems") == nullptr);
  // The countdown (125 frames) runs out, the play ends, the result follows.
  stepSeconds(2.2f);
  EXPECT_FALSE(game->isGameEnded());
  stepSeconds(1.4f);
  EXPECT_TRUE(game->isGameEnded());
  EXPECT_EQ(game->getContinueOffers(), 2);  // not offered again for the same statement
  Result* result = waitForResult();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->hasReportButton());  // a refused continue keeps the report
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 3);
}

TEST_F(DeathTimerTest, PromisedVideoIsShownOnTheNextResultAndTheThirdOfferHasNoVideo) {
  GameScene* game = playSixCorrect();
  store().setIntegerForKey(progress::kGems, 0);
  lose(game);
  stepSeconds(1.0f);
  tap(offerButton(game, "watchVideo"));
  EXPECT_TRUE(store().getBoolForKey(progress::kForceToWatchVideo));
  EXPECT_TRUE(game->isRoundChanging());
  stepSeconds(3.5f);

  // Second offer: the video is already owed, so its button does nothing.
  lose(game);
  ASSERT_NE(offer(game), nullptr);
  EXPECT_NE(offerButton(game, "watchVideo"), nullptr);
  stepSeconds(1.0f);
  tap(offerButton(game, "watchVideo"));
  EXPECT_FALSE(game->isRoundChanging());
  stepSeconds(2.0f);  // let it run out
  stepSeconds(1.5f);
  ASSERT_TRUE(game->isGameEnded());

  Result* result = waitForResult();
  ASSERT_NE(result, nullptr);
  stepSeconds(0.8f);
  EXPECT_EQ(SDKShared::getVideoTarget(), static_cast<SDKShared::CBCallback*>(result));
  // No watched event: the debt stays.
  stepSeconds(2.0f);
  EXPECT_TRUE(store().getBoolForKey(progress::kForceToWatchVideo));
  // A video of plug-in B watched to the end reports twice; each pays.
  SDKShared::getInstance()->onVideoViewed("video", true);
  SDKShared::getInstance()->onVideoFinished(std::string("video"));
  EXPECT_FALSE(store().getBoolForKey(progress::kForceToWatchVideo));
  EXPECT_EQ(store().getIntegerForKey(progress::kVideoCounter), 2);

  // A new play: the third offer shows no video button.
  store().setIntegerForKey(progress::kGems, 100);
  game = playSixCorrect();
  for (int offerNumber = 1; offerNumber <= 3; ++offerNumber) {
    lose(game);
    ASSERT_NE(offer(game), nullptr) << offerNumber;
    EXPECT_EQ(priceText(game), "-" + std::to_string(DeathTimer::priceFor(offerNumber)));
    EXPECT_EQ(offerButton(game, "watchVideo") == nullptr, offerNumber > 2) << offerNumber;
    stepSeconds(1.0f);
    tap(offerButton(game, "PayGems"));
    stepSeconds(3.5f);
  }
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 100 - 2 - 4 - 8);
}

TEST_F(DeathTimerTest, ClockRunOutAfterSixOffersOnceThenEnds) {
  GameScene* game = playSixCorrect();
  ASSERT_TRUE(waitForStatement(game));
  stepSeconds(game->getClockDuration() + 0.1f);
  ASSERT_NE(offer(game), nullptr);
  EXPECT_EQ(game->getContinueOffers(), 1);
  stepSeconds(2.2f + 1.4f);  // the countdown, then the panel's removal and the play's end
  EXPECT_TRUE(game->isGameEnded());
  EXPECT_EQ(game->getContinueOffers(), 1);
  // The offer came between: not a plain time-out, so the report stays.
  EXPECT_FALSE(data().endedByTimeout);
  Result* result = waitForResult();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->hasReportButton());
}

TEST_F(DeathTimerTest, CountdownLastsOneHundredTwentyFiveFramesThenThePlayEndsAfterOnePointThreeSeconds) {
  GameScene* game = playSixCorrect();
  ASSERT_TRUE(waitForStatement(game));
  bool truth = data().getAnswer(data().questionIndex);
  tap(game->getButton(truth ? "Wrong" : "Right"));
  ASSERT_TRUE(stepUntil([game] { return offer(game) != nullptr; }, 60));
  auto* countdown =
      dynamic_cast<qw::ProgressTimer*>(offerButton(game, "loadingParent")->getChildByName("countdown"));
  ASSERT_NE(countdown, nullptr);
  EXPECT_FLOAT_EQ(countdown->getPercentage(), 100.0f);
  step(124);
  EXPECT_NEAR(countdown->getPercentage(), 0.8f, 1e-3f);
  step();
  EXPECT_EQ(countdown->getPercentage(), 0.0f);
  EXPECT_FALSE(game->isGameEnded());
  step(77);  // 1.3 s is 78 frames
  EXPECT_FALSE(game->isGameEnded());
  step();
  EXPECT_TRUE(game->isGameEnded());
}

TEST_F(DeathTimerTest, LateVideoEventsAfterTheScreenIsGoneChangeNothing) {
  store().setBoolForKey(progress::kForceToWatchVideo, true);
  data().levelWon = false;
  qw::Director::getInstance().replaceScene(Result::createScene());
  step();
  stepSeconds(1.0f);
  ASSERT_NE(SDKShared::getVideoTarget(), nullptr);
  // Leave the result screen; the old screen is released.
  qw::Director::getInstance().replaceScene(qw::Scene::create());
  step(3);
  EXPECT_EQ(SDKShared::getVideoTarget(), nullptr);
  SDKShared::getInstance()->onVideoFinished(std::string("video"));
  EXPECT_TRUE(store().getBoolForKey(progress::kForceToWatchVideo));
  EXPECT_EQ(store().getIntegerForKey(progress::kVideoCounter), 0);
}

TEST_F(DeathTimerTest, TouchesOutsideTheButtonsAreSwallowed) {
  GameScene* game = playSixCorrect();
  lose(game);
  ASSERT_NE(offer(game), nullptr);
  stepSeconds(1.0f);
  // "Right" lies under the dim layer: the offer takes the touch.
  int before = store().getIntegerForKey(progress::kCorrectCounter);
  tap(game->getButton("Right"));
  EXPECT_EQ(store().getIntegerForKey(progress::kCorrectCounter), before);
  EXPECT_NE(offer(game), nullptr);
}

}  // namespace
}  // namespace quizway::test
