// The character shop: the unlock rules by counters, the status of a locked
// character, turning pages, choosing, buying with exactly the price and one
// gem short, and values in the store no page can show.

#include <gtest/gtest.h>

#include <string>

#include "data/ProgressKeys.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "levelkit/LHUINode.h"
#include "screens/CharacterShop.h"
#include "screens/MapScene.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/ScreenTestSupport.h"

namespace quizway {
namespace {

// Tests the shop in two layers. The rule tests hand a filled CharacterProgress to the shop's
// static functions and need no screen. The screen tests write the store first, open the shop with
// enter(), move with turnTo() or a drag, and then read the labels, the button, the tint and the
// store. The last test goes back to a static call and runs the unlocking on the store itself, with
// the same thresholds as the rule table.
struct RuleCase {
  int character;
  CharacterProgress progress;
  bool earned;
};

TEST(CharacterShopRules, EachRuleUnlocksJustAboveItsThreshold) {
  // Builds a progress in which one counter is set and the others keep the struct's defaults, so a
  // row can only be earned through the counter it names.
  auto with = [](auto set) {
    CharacterProgress p;
    set(p);
    return p;
  };
  // A goal counts as soon as it is reached: 9 stars leave character 7 locked, 10 earn it.
  // Characters 0, 19 and 26 stay unearned even with a high counter, so giving one of them a rule
  // on that counter fails here.
  const RuleCase cases[] = {
      {1, with([](auto& p) { p.level = 3; }), false},
      {1, with([](auto& p) { p.level = 4; }), true},
      {6, with([](auto& p) { p.level = 64; }), true},
      {7, with([](auto& p) { p.stars = 9; }), false},
      {7, with([](auto& p) { p.stars = 10; }), true},
      {11, with([](auto& p) { p.stars = 150; }), true},
      {12, with([](auto& p) { p.videos = 249; }), false},
      {12, with([](auto& p) { p.videos = 250; }), true},
      {13, with([](auto& p) { p.plays = 499; }), false},
      {13, with([](auto& p) { p.plays = 500; }), true},
      {14, with([](auto& p) { p.plays = 1500; }), true},
      {15, with([](auto& p) { p.correct = 1000; }), true},
      {16, with([](auto& p) { p.correct = 2999; }), false},
      {16, with([](auto& p) { p.correct = 3000; }), true},
      {17, with([](auto& p) { p.skips = 75; }), true},
      {18, with([](auto& p) { p.freezes = 74; }), false},
      {18, with([](auto& p) { p.freezes = 75; }), true},
      {0, with([](auto& p) { p.level = 84; }), false},
      {19, with([](auto& p) { p.plays = 100000; }), false},
      {26, with([](auto& p) { p.stars = 255; }), false},
  };
  for (const RuleCase& c : cases)
    EXPECT_EQ(CharacterShop::isEarned(c.character, c.progress), c.earned) << c.character;
}

// The suffix begins with a space because it is appended straight to the status text. Characters
// 12, 14 and 17 read three different counters, so a mixed-up counter shows as a wrong number; 5
// and 20 give an empty string, which can be appended without a check.
TEST(CharacterShopRules, StatusSuffixShowsTheCounterOnlyForCounterCharacters) {
  CharacterProgress p;
  p.skips = 12;
  p.videos = 3;
  p.plays = 42;
  EXPECT_EQ(CharacterShop::statusSuffix(17, p), " (12/75)");
  EXPECT_EQ(CharacterShop::statusSuffix(12, p), " (3/250)");
  EXPECT_EQ(CharacterShop::statusSuffix(14, p), " (42/1500)");
  EXPECT_EQ(CharacterShop::statusSuffix(5, p), "");
  EXPECT_EQ(CharacterShop::statusSuffix(20, p), "");
}

class CharacterShopTest : public test::ContentScreenTest {
 protected:
  void SetUp() override {
    ContentScreenTest::SetUp();
    store().setBoolForKey(progress::characterUnlocked(0), true);  // every start owns character 0
  }

  // Every call shows a new shop, while the store keeps what earlier calls wrote. Tests that loop
  // rely on both.
  CharacterShop* enter() {
    CharacterShop* shop = showNew<CharacterShop>();
    stepSeconds(0.5);  // the first page's turn event
    return shop;
  }
  // The wait lets the turn finish, so that the status, the button and the shown page read
  // afterwards belong to the new page.
  static void turnTo(CharacterShop* shop, int page) {
    shop->getPageView()->scrollToPage(page);
    stepSeconds(0.5);
  }
  // The tint is how the tests tell owned from locked: white is owned, {100, 100, 150} is locked.
  static qw::Color3B tintOf(CharacterShop* shop, int page) { return shop->getCharacter(page)->getColor(); }
};

TEST_F(CharacterShopTest, FreshInstallShowsOneOwnedAndHidesTheButtonOnTheWornPage) {
  CharacterShop* shop = enter();
  // The 1 is character 0, unlocked in SetUp; pages run from 0 to 26, hence 27.
  EXPECT_EQ(shop->getOwnedLabel()->getString(), "1/27");
  EXPECT_EQ(shop->getShownPage(), 0);
  // Hidden means opacity 0. The button node stays, so getSelectButton() can still be used on the
  // worn page.
  EXPECT_EQ(shop->getSelectButton()->getOpacity(), 0);
  EXPECT_EQ(shop->getStatusLabel()->getString(), "");
  EXPECT_TRUE(store().getBoolForKey(progress::kCharacterShopOpened));
  for (int c = 1; c < CharacterShop::kCharacterCount; ++c) {
    EXPECT_EQ(tintOf(shop, c), (qw::Color3B{100, 100, 150})) << c;
  }
  EXPECT_EQ(tintOf(shop, 0), (qw::Color3B{255, 255, 255}));
}

TEST_F(CharacterShopTest, LockedCounterCharacterShowsItsGoalAndCount) {
  store().setIntegerForKey(progress::kSkipCounter, 12);
  CharacterShop* shop = enter();
  turnTo(shop, 17);
  EXPECT_EQ(shop->getShownPage(), 17);
  // Text keys count from 1 and pages from 0, so page 17 takes its text from "Cha18".
  EXPECT_EQ(shop->getStatusLabel()->getString(), DataShared::getInstance().getTextName("Cha18") + " (12/75)");
  EXPECT_EQ(shop->getSelectButton()->getName(), "buy");
  EXPECT_EQ(shop->getSelectButton()->getTitleText(), "Buy  15");
  EXPECT_EQ(shop->getSelectButton()->getOpacity(), 255);
}

TEST_F(CharacterShopTest, BoughtOnlyCharactersShowABuyButtonAndNoStatus) {
  CharacterShop* shop = enter();
  // Page 19 follows the last character with a counter rule in the table above, and 26 is the last
  // page.
  for (int page : {19, 26}) {
    turnTo(shop, page);
    EXPECT_EQ(shop->getSelectButton()->getName(), "buy") << page;
    EXPECT_EQ(shop->getStatusLabel()->getString(), "") << page;
  }
}

// The buy button carries a gem on its right: the price and its word stay
// left of it, the Arabic title too (larger, and five spaces wide).
TEST_F(CharacterShopTest, BuyTitleStaysLeftOfTheGemInEveryLanguage) {
  for (int language : {DataShared::kEnglish, DataShared::kTurkish, DataShared::kArabic}) {
    loadContent(language);
    CharacterShop* shop = enter();
    turnTo(shop, 1);
    qw::ui::Button* button = shop->getSelectButton();
    ASSERT_EQ(button->getName(), "buy") << language;
    const qw::Label* title = button->getTitleLabel();
    const qw::Rect box = title->getBoundingBox();
    // The title's box is measured against the button's own width: on a button 200 wide it must end
    // by 140. The extra half point allows for rounding.
    EXPECT_LE(box.getMaxX(), button->getContentSize().width * 0.70f + 0.5f) << language;
    EXPECT_GE(box.getMinX(), 0.0f) << language;
    EXPECT_NE(title->getString().find("15"), std::string::npos) << language;
  }
}

TEST_F(CharacterShopTest, ShowingAPageClearsItsNewFlag) {
  store().setBoolForKey(progress::characterUnlocked(3), true);
  store().setBoolForKey(progress::newCharacter(3), true);
  // Character 5 is the control: its page is never shown, so its flag must survive while that of 3
  // is cleared.
  store().setBoolForKey(progress::newCharacter(5), true);
  CharacterShop* shop = enter();
  turnTo(shop, 3);
  EXPECT_FALSE(store().getBoolForKey(progress::newCharacter(3)));
  EXPECT_TRUE(store().getBoolForKey(progress::newCharacter(5)));
  // The log counts pages from 1, so page 3 is logged as 4.
  EXPECT_TRUE(log.contains("page=4"));
}

// The neighbours show beside the page in the middle third: a swipe that
// starts on one of them turns the pages as one on the middle does.
TEST_F(CharacterShopTest, SwipesTurnThePagesWhereverTheyStartAcrossTheScreen) {
  // Each swipe covers 0.4 of the width. Starts at 0.55 and 0.45 lie on the middle page, 0.90 and
  // 0.10 on its neighbours; moving left gives page 2, moving right page 0.
  const struct {
    float fromShare, toShare;  // of the screen's width
    int expectPage;            // from page 1
  } swipes[] = {{0.55f, 0.15f, 2}, {0.90f, 0.50f, 2}, {0.10f, 0.50f, 0}, {0.45f, 0.85f, 0}};
  for (const auto& swipe : swipes) {
    CharacterShop* shop = enter();
    turnTo(shop, 1);
    const qw::Size screen = shop->getContentSize();
    const float y = screen.height / 2.4f;
    drag({screen.width * swipe.fromShare, y}, {screen.width * swipe.toShare, y});
    stepSeconds(0.6);
    EXPECT_EQ(shop->getShownPage(), swipe.expectPage) << swipe.fromShare << " -> " << swipe.toShare;
  }
}

TEST_F(CharacterShopTest, ChoosingAnOwnedCharacterWearsIt) {
  store().setBoolForKey(progress::characterUnlocked(2), true);
  CharacterShop* shop = enter();
  turnTo(shop, 2);
  EXPECT_EQ(shop->getSelectButton()->getName(), "select");
  tap(shop->getSelectButton());
  EXPECT_EQ(store().getIntegerForKey(progress::kSelectedCharacter), 2);
  EXPECT_EQ(shop->getSelectButton()->getOpacity(), 0);
  tap(shop->getSelectButton());  // hidden: no longer acts
  EXPECT_EQ(store().getIntegerForKey(progress::kSelectedCharacter), 2);
}

struct Purchase {
  int gems;
  bool buys;
};

// Joins the shop fixture with the gem amounts, so each Purchase runs as a test of its own with a
// fresh SetUp.
class CharacterShopBuying : public CharacterShopTest, public ::testing::WithParamInterface<Purchase> {};

// Buying also wears the character, without a second tap. With 16 gems, 1 is left, character 20 is
// unlocked and chosen, and "Message" opens. With 14, gems and choice stay as they were and "Shop"
// opens instead.
TEST_P(CharacterShopBuying, BuysOnlyWithTheWholePrice) {
  const Purchase& p = GetParam();
  store().setIntegerForKey(progress::kGems, p.gems);
  CharacterShop* shop = enter();
  turnTo(shop, 20);
  tap(shop->getSelectButton());
  stepSeconds(0.2);
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), p.buys ? p.gems - CharacterShop::kPrice : p.gems);
  EXPECT_EQ(store().getBoolForKey(progress::characterUnlocked(20)), p.buys);
  EXPECT_EQ(store().getIntegerForKey(progress::kSelectedCharacter), p.buys ? 20 : 0);
  EXPECT_EQ(shop->getUINode()->getChildByName("Shop") != nullptr, !p.buys);
  EXPECT_EQ(shop->getUINode()->getChildByName("Message") != nullptr, p.buys);
  EXPECT_EQ(tintOf(shop, 20), p.buys ? qw::Color3B(255, 255, 255) : qw::Color3B(100, 100, 150));
  EXPECT_EQ(shop->getSelectButton()->getOpacity(), p.buys ? 0 : 255);
}

// The exact price, one gem over, one gem short, and a negative balance, which must neither buy nor
// be changed.
INSTANTIATE_TEST_SUITE_P(Gems, CharacterShopBuying,
                         ::testing::Values(Purchase{15, true}, Purchase{16, true}, Purchase{14, false},
                                           Purchase{-3, false}));

TEST_F(CharacterShopTest, WornCharacterOutsideTheRangeShowsTheLastPageAndIsKept) {
  // Pages end at 26, so 40 can only be shown as the last one. The stored value must stay 40:
  // opening the shop does not rewrite the choice.
  store().setIntegerForKey(progress::kSelectedCharacter, 40);
  CharacterShop* shop = enter();
  EXPECT_EQ(shop->getShownPage(), 26);
  EXPECT_EQ(store().getIntegerForKey(progress::kSelectedCharacter), 40);
}

TEST_F(CharacterShopTest, BackKeyAndHomeButtonReturnToTheMap) {
  enter();
  // The device's home key only leaves a log line and the shop stays open; the back key is the one
  // that leaves.
  pressHome();
  stepSeconds(0.5);
  EXPECT_NE(runningAs<CharacterShop>(), nullptr);
  EXPECT_TRUE(log.contains("You pressed home button"));
  pressBack();
  stepSeconds(0.5);
  EXPECT_NE(runningAs<MapScene>(), nullptr);

  CharacterShop* shop = enter();
  // The shop's own way home is the node named "settings".
  tap("settings");
  stepSeconds(0.5);
  EXPECT_NE(runningAs<MapScene>(), nullptr);
  (void)shop;
}

TEST_F(CharacterShopTest, MapCheckUnlocksByCountersOnceAndCapsYourLevel) {
  store().setIntegerForKey(progress::kYourLevel, 500);  // shown as 84
  store().setIntegerForKey(progress::kPlayCounter, 500);
  store().setIntegerForKey(progress::starsForLevel(1), 1000);  // counted as 3
  const std::vector<int> first = CharacterShop::unlockEarnedCharacters(store(), DataShared::kEnglish);
  // Level 84 earns 1 to 6, and 500 plays are exactly the goal of 13 but short of the 1500 for 14.
  // If the 1000 stars were not cut to 3, characters 7 and 11 would be in the list too.
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6, 13}));
  for (int c : first) EXPECT_TRUE(store().getBoolForKey(progress::newCharacter(c))) << c;
  EXPECT_FALSE(store().getBoolForKey(progress::characterUnlocked(7)));  // 3 stars are not 10
  // The counters still meet the goals, so the second list is empty only because characters already
  // unlocked are passed over.
  EXPECT_TRUE(CharacterShop::unlockEarnedCharacters(store(), DataShared::kEnglish).empty());
}

}  // namespace
}  // namespace quizway
