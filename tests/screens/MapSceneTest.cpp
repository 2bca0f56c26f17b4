// The world map built from the store and driven by touches and keys: level
// states and pictures, stars, the character, the snap, the unlock offer with
// enough and too few gems, locked levels, the back key, badges and counts.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/ProgressKeys.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "levelkit/LHUINode.h"
#include "panels/OverlayPanel.h"
#include "screens/GameScene.h"
#include "screens/MapScene.h"
#include "screens/ScreenConventions.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/ScreenTestSupport.h"
#include "support/TempFolder.h"

namespace quizway {
namespace {

using State = MapScene::LevelState;

class MapSceneTest : public test::ContentScreenTest {
 public:
  // What the table's rows use.
  using ContentScreenTest::panelsOn;
  using ScreenTest::pressBack;
  using ScreenTest::running;
  using ScreenTest::stepSeconds;
  using ScreenTest::stepUntil;
  using ScreenTest::tap;
  using ScreenTest::timesPlayed;

 protected:
  MapScene* enterMap() { return showNew<MapScene>(); }

 public:
  // The picture a level shows: its button's normal image or its sprite's frame.
  static qw::SpriteFrame* pictureOf(qw::Node* node) {
    if (auto* button = dynamic_cast<qw::ui::Button*>(node))
      return button->getRendererNormal()->getSpriteFrame();
    if (auto* sprite = dynamic_cast<qw::Sprite*>(node)) return sprite->getSpriteFrame();
    return nullptr;
  }
  static qw::SpriteFrame* frame(const char* name) {
    return qw::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
  }
  static int starsOn(qw::Node* node) {
    int stars = 0;
    for (qw::Node* child : node->getChildren()) {
      auto* sprite = dynamic_cast<qw::Sprite*>(child);
      stars += sprite && sprite->getSpriteFrame() == frame("map-75.png") ? 1 : 0;
    }
    return stars;
  }
  static bool panelUp(MapScene* map, const char* name) {
    qw::Node* asset = map->getUINode()->getChildByName(name);
    return asset && asset->getTag() == OverlayPanel::kPanelTag;
  }
  static MapScene* runningMap() { return runningAs<MapScene>(); }
  // Taps a level's offer and confirms the purchase in the message it opens.
  void buyOffer(MapScene* map, int level) {
    tap(map->getLevelNode(level));
    stepUntil([map] { return panelUp(map, "Message"); }, 10);
    stepSeconds(1.3);
    tap("mOk");
    stepSeconds(0.5);
  }
  static qw::Label* label(const char* part) { return findLabel(part); }
};

TEST(MapSceneRules, LevelStatesFollowYourLevel) {
  struct Case {
    int level;
    int yourLevel;
    State state;
  };
  const Case cases[] = {{1, 0, State::Current},     {2, 0, State::NextLocked},  {3, 0, State::Locked},
                        {30, 30, State::Completed}, {31, 30, State::Current},   {32, 30, State::NextLocked},
                        {85, 84, State::Current},   {84, 84, State::Completed}, {85, 83, State::NextLocked}};
  for (const Case& c : cases) {
    EXPECT_EQ(MapScene::levelState(c.level, c.yourLevel), c.state)
        << "level " << c.level << " of " << c.yourLevel;
  }
  EXPECT_EQ(MapScene::shownYourLevel(85), 84);
  EXPECT_EQ(MapScene::shownYourLevel(1000), 84);
  EXPECT_EQ(MapScene::shownYourLevel(-3), 0);
}

TEST(MapSceneRules, SnapTableByLevel) {
  const std::pair<int, float> cases[] = {{86, 48}, {85, 48}, {84, 50}, {75, 50}, {74, 55}, {31, 81}, {28, 81},
                                         {27, 87}, {10, 95}, {9, 98},  {6, 98},  {5, -1},  {1, -1}};
  for (const auto& [level, percent] : cases) {
    std::optional<float> snap = MapScene::snapPercent(level);
    if (percent < 0) {
      EXPECT_FALSE(snap.has_value()) << level;
    } else {
      ASSERT_TRUE(snap.has_value()) << level;
      EXPECT_FLOAT_EQ(*snap, percent) << level;
    }
  }
}

// One row per situation: what the store holds, what the player does, what
// the map shows and the store keeps.
struct MapCase {
  const char* name;
  std::function<void(qw::SettingsStore&)> store;
  std::function<void(MapSceneTest&, MapScene*)> act;  // may be empty
  std::function<void(MapScene*, qw::SettingsStore&)> check;
};

class MapSceneCases : public MapSceneTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapSceneCases, Behaves) {
  const MapCase& c = GetParam();
  if (c.store) c.store(store());
  MapScene* map = enterMap();
  ASSERT_NE(map, nullptr);
  stepSeconds(1.4);  // the snap starts after 0.2 s and takes 1 s
  if (c.act) c.act(*this, map);
  c.check(map, store());
}

// Checks the states of every level for `yourLevel` (already capped), the
// current level's picture, the character on its anchor and the offer title.
void expectLevels(MapScene* map, int yourLevel, const char* currentPicture) {
  for (int n = 1; n <= MapScene::kLevelCount; ++n) {
    qw::Node* node = map->getLevelNode(n);
    ASSERT_NE(node, nullptr) << n;
    EXPECT_EQ(node->getTag(), n);
    const bool button = dynamic_cast<qw::ui::Button*>(node) != nullptr;
    EXPECT_EQ(button, n <= yourLevel + 2) << "level " << n;
  }
  auto* current = dynamic_cast<qw::ui::Button*>(map->getLevelNode(yourLevel + 1));
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getRendererNormal()->getSpriteFrame(),
            qw::SpriteFrameCache::getInstance().getSpriteFrameByName(currentPicture));
  EXPECT_EQ(current->getTitleText(), std::to_string(yourLevel + 1));
  ASSERT_NE(map->getCharacter(), nullptr);
  EXPECT_EQ(map->getCharacter()->getParent()->getName(), "pos" + std::to_string(yourLevel + 1));
  if (yourLevel + 2 <= MapScene::kLevelCount) {
    auto* offer = dynamic_cast<qw::ui::Button*>(map->getLevelNode(yourLevel + 2));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getTitleText(), "Unlock");
  }
}

const MapCase kMapCases[] = {
    {"FreshInstall", nullptr, nullptr,
     [](MapScene* map, qw::SettingsStore&) {
       expectLevels(map, 0, "map-50.png");
       EXPECT_NEAR(map->getScrollView()->getScrolledPercentVertical(), 100.0f, 0.01f);  // stays at the bottom
       EXPECT_EQ(map->getGemsButton()->getTitleText(), "0");
       EXPECT_EQ(map->getHeartsButton()->getTitleText(), "0/8");
       EXPECT_EQ(map->getStarCounter()->getString(), "0");
     }},
    {"ThirtyDoneSnapsTo81",
     [](qw::SettingsStore& s) {
       s.setIntegerForKey(progress::kYourLevel, 30);
       s.setIntegerForKey(progress::kGems, 12);
       s.setIntegerForKey(progress::kHearts, 8);
     },
     nullptr,
     [](MapScene* map, qw::SettingsStore&) {
       expectLevels(map, 30, "map-53.png");
       EXPECT_NEAR(map->getScrollView()->getScrolledPercentVertical(), 81.0f, 0.01f);
       EXPECT_EQ(map->getGemsButton()->getTitleText(), "12");
       EXPECT_EQ(map->getHeartsButton()->getTitleText(), "8/8");
     }},
    {"AllDoneShowsLevel85AsCurrent",
     [](qw::SettingsStore& s) {
       s.setIntegerForKey(progress::kYourLevel, 85);
       s.setIntegerForKey(progress::starsForLevel(85), 2);
     },
     nullptr,
     [](MapScene* map, qw::SettingsStore&) {
       expectLevels(map, 84, "World4-3");
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(85)), 2);
       EXPECT_NEAR(map->getScrollView()->getScrolledPercentVertical(), 48.0f, 0.01f);
     }},
    {"StoreBeyondWhatCanBeShownIsClampedNotWritten",
     [](qw::SettingsStore& s) {
       s.setIntegerForKey(progress::kYourLevel, 400);
       s.setIntegerForKey(progress::kGems, -7);
       s.setIntegerForKey(progress::kHearts, 99);
       s.setIntegerForKey(progress::kSelectedCharacter, 40);
       s.setIntegerForKey(progress::starsForLevel(3), 9);
       s.setIntegerForKey(progress::starsForLevel(4), -2);
     },
     nullptr,
     [](MapScene* map, qw::SettingsStore& s) {
       expectLevels(map, 84, "World4-3");
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(3)), 3);
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(4)), 0);
       EXPECT_EQ(map->getGemsButton()->getTitleText(), "0");
       EXPECT_EQ(map->getHeartsButton()->getTitleText(), "8/8");
       EXPECT_EQ(map->getStarCounter()->getString(), "3");
       EXPECT_EQ(s.getIntegerForKey(progress::kYourLevel), 400);
       EXPECT_EQ(s.getIntegerForKey(progress::kGems), -7);
       EXPECT_EQ(s.getIntegerForKey(progress::kHearts), 99);
       EXPECT_EQ(s.getIntegerForKey(progress::kSelectedCharacter), 40);
       EXPECT_EQ(s.getIntegerForKey(progress::starsForLevel(3)), 9);
     }},
    {"NegativeYourLevelShowsAFreshMap",
     [](qw::SettingsStore& s) { s.setIntegerForKey(progress::kYourLevel, -4); }, nullptr,
     [](MapScene* map, qw::SettingsStore& s) {
       expectLevels(map, 0, "map-50.png");
       EXPECT_EQ(s.getIntegerForKey(progress::kYourLevel), -4);
     }},
    {"StarsOfCompletedAndCurrentLevels",
     [](qw::SettingsStore& s) {
       s.setIntegerForKey(progress::kYourLevel, 3);
       s.setIntegerForKey(progress::starsForLevel(1), 0);
       s.setIntegerForKey(progress::starsForLevel(2), 1);
       s.setIntegerForKey(progress::starsForLevel(3), 3);
       s.setIntegerForKey(progress::starsForLevel(4), 2);  // the current level, played before
     },
     nullptr,
     [](MapScene* map, qw::SettingsStore&) {
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(1)), 0);
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(2)), 1);
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(3)), 3);
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(4)), 2);
       EXPECT_EQ(MapSceneTest::starsOn(map->getLevelNode(5)), 0);
       EXPECT_EQ(map->getStarCounter()->getString(), "6");  // levels 1 to "Your-Level" + 1
     }},
    {"UnlockWithExactlyTwentyGems",
     [](qw::SettingsStore& s) {
       s.setIntegerForKey(progress::kYourLevel, 4);
       s.setIntegerForKey(progress::kGems, 20);
     },
     [](MapSceneTest& t, MapScene* map) { t.buyOffer(map, 6); },  // the offer
     [](MapScene*, qw::SettingsStore& s) {
       EXPECT_EQ(s.getIntegerForKey(progress::kGems), 0);
       EXPECT_EQ(s.getIntegerForKey(progress::kYourLevel), 5);
       MapScene* rebuilt = MapSceneTest::runningMap();
       ASSERT_NE(rebuilt, nullptr);
       EXPECT_NE(dynamic_cast<qw::ui::Button*>(rebuilt->getLevelNode(7)), nullptr);  // the next offer
     }},
    {"UnlockOverANegativeStoreBuysTheOfferedLevel",
     [](qw::SettingsStore& s) {
       s.setIntegerForKey(progress::kYourLevel, -4);
       s.setIntegerForKey(progress::kGems, 20);
     },
     [](MapSceneTest& t, MapScene* map) { t.buyOffer(map, 2); },  // a fresh map's offer
     [](MapScene*, qw::SettingsStore& s) {
       EXPECT_EQ(s.getIntegerForKey(progress::kGems), 0);
       EXPECT_EQ(s.getIntegerForKey(progress::kYourLevel), 1);
     }},
    {"UnlockOneGemShortOpensTheShop",
     [](qw::SettingsStore& s) {
       s.setIntegerForKey(progress::kYourLevel, 4);
       s.setIntegerForKey(progress::kGems, 19);
     },
     [](MapSceneTest& t, MapScene* map) {
       t.tap(map->getLevelNode(6));
       t.stepSeconds(1.3);
       t.tap("mOk");
       t.stepSeconds(0.2);
     },
     [](MapScene* map, qw::SettingsStore& s) {
       EXPECT_TRUE(MapSceneTest::panelUp(map, "Shop"));
       EXPECT_EQ(s.getIntegerForKey(progress::kGems), 19);
       EXPECT_EQ(s.getIntegerForKey(progress::kYourLevel), 4);
       EXPECT_EQ(MapSceneTest::running(), map);
     }},
    {"LockedLevelIgnoresTouches", nullptr,
     [](MapSceneTest& t, MapScene* map) {
       t.tap(map->getLevelNode(3));
       t.stepSeconds(0.5);
     },
     [](MapScene* map, qw::SettingsStore&) {
       EXPECT_EQ(MapSceneTest::running(), map);
       EXPECT_EQ(MapSceneTest::panelsOn(map), 0);
       EXPECT_EQ(MapSceneTest::timesPlayed("sounds/pressOn.wav"), 0);
     }},
    {"BackKeyUnderAnOpenShopDoesNothing", nullptr,
     [](MapSceneTest& t, MapScene* map) {
       t.tap(map->getGemsButton());
       t.stepSeconds(0.2);
       t.pressBack();
       t.stepSeconds(0.2);
     },
     [](MapScene* map, qw::SettingsStore&) {
       EXPECT_TRUE(MapSceneTest::panelUp(map, "Shop"));
       EXPECT_EQ(map->getUINode()->getChildByName("Message"), nullptr);
     }},
    {"BackKeyAsksBeforeLeaving", nullptr, [](MapSceneTest& t, MapScene*) { t.pressBack(); },
     [](MapScene* map, qw::SettingsStore&) {
       EXPECT_TRUE(MapSceneTest::panelUp(map, "Message"));
       EXPECT_NE(MapSceneTest::label("Do you want to leave the game?"), nullptr);
       EXPECT_FALSE(qw::Director::getInstance().isEnding());
     }},
};

INSTANTIATE_TEST_SUITE_P(Map, MapSceneCases, ::testing::ValuesIn(kMapCases),
                         [](const ::testing::TestParamInfo<MapCase>& row) {
                           return std::string(row.param.name);
                         });

TEST_F(MapSceneTest, ALevelButtonStartsThatLevelThroughTheFade) {
  store().setIntegerForKey(progress::kYourLevel, 2);
  MapScene* map = enterMap();
  stepSeconds(1.4);
  tap(map->getLevelNode(2));
  EXPECT_EQ(DataShared::getInstance().currentLevel, 2);
  EXPECT_TRUE(isFading());
  stepSeconds(0.3);
  EXPECT_NE(runningAs<GameScene>(), nullptr);
  EXPECT_EQ(store().getIntegerForKey(progress::kHearts), 0);  // no heart is spent
}

// Level n as the map's tree shows it, read without the map's getters (which
// would finish the build first): its kind, tag, picture, title and stars.
std::string levelAsShown(qw::Node* root, int n) {
  const std::string name = "level-" + std::to_string(n);
  std::function<qw::Node*(qw::Node*)> find = [&](qw::Node* node) -> qw::Node* {
    if (node->getName() == name) return node;
    for (qw::Node* child : node->getChildren())
      if (qw::Node* found = find(child)) return found;
    return nullptr;
  };
  qw::Node* node = find(root);
  if (!node) return "missing";
  std::string shown = std::to_string(node->getTag());
  if (auto* button = dynamic_cast<qw::ui::Button*>(node)) {
    shown += " button " + button->getTitleText() + " " + button->getTitleFontName() + " " +
             std::to_string(MapSceneTest::starsOn(button));
  }
  if (const qw::SpriteFrame* picture = MapSceneTest::pictureOf(node))
    shown += " " + std::to_string(reinterpret_cast<uintptr_t>(picture));
  return shown;
}

// Through a change the map is built in the fade's fully covered frame, whole:
// the first frame that shows it shows every level as a map shown at once, at
// the bottom of the map.
TEST_F(MapSceneTest, ThroughAFadeTheMapIsBuiltWholeUnderTheFullCover) {
  store().setIntegerForKey(progress::kYourLevel, 30);
  for (int level = 1; level <= 30; ++level)
    store().setIntegerForKey(progress::starsForLevel(level), level % 4);
  MapScene* direct = enterMap();
  std::vector<std::string> expected;
  for (int n = 1; n <= MapScene::kLevelCount; ++n)
    expected.push_back(levelAsShown(direct->getScrollView(), n));
  ASSERT_NE(direct->getCharacter(), nullptr);

  for (const float seconds : {kSceneFadeSeconds, 0.0f}) {
    SCOPED_TRACE(seconds);
    MapScene* map = nullptr;
    changeScene(
        [&map] {
          map = MapScene::createScene();
          return map;
        },
        MapScene::kLevelFile, seconds);
    for (int frame = 0; frame < 30 && !map; ++frame) {
      step();
      auto* fade = dynamic_cast<qw::TransitionFade*>(running());
      ASSERT_NE(fade, nullptr) << "frame " << frame;
      if (!map) {
        EXPECT_LT(fade->getCoverOpacity(), 255) << "frame " << frame;
      }
    }
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(dynamic_cast<qw::TransitionFade*>(running())->getCoverOpacity(), 255);
    for (int n = 1; n <= MapScene::kLevelCount; ++n)
      EXPECT_EQ(levelAsShown(map->getScrollView(), n), expected[static_cast<size_t>(n - 1)]) << n;
    EXPECT_NE(map->getCharacter(), nullptr);
    // The scroll to the bottom that the first half of the fade used to hide
    // is over before the map shows: no frame of the fade sweeps the map.
    for (int frame = 0; frame < 30 && isFading(); ++frame) {
      EXPECT_FLOAT_EQ(map->getScrollView()->getInnerContainerPosition().y, 0.0f) << "frame " << frame;
      step();
    }
    ASSERT_EQ(running(), map);
  }
}

// The map's file is kept parsed after its first build: a copy overwritten with
// blanks of the same size and time still builds the whole map, so nothing was
// read; the copy given a new time is read again, and refused.
TEST_F(MapSceneTest, ALaterMapReadsNoFileUntilTheFileChanges) {
  qw::test::TempFolder folder("quizway-map-file");
  const std::filesystem::path copy = folder / MapScene::kLevelFile;
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(std::filesystem::path(QUIZWAY_ASSETS_DIR) / MapScene::kLevelFile, copy);
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  files.setSearchPaths({folder.string(), QUIZWAY_ASSETS_DIR});
  files.purgeCachedEntries();

  MapScene* first = enterMap();
  std::vector<std::string> shown;
  for (int n = 1; n <= MapScene::kLevelCount; ++n) shown.push_back(levelAsShown(first->getScrollView(), n));

  const std::filesystem::file_time_type time = std::filesystem::last_write_time(copy);
  const std::uintmax_t size = std::filesystem::file_size(copy);
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << std::string(size, ' ');
  std::filesystem::last_write_time(copy, time);
  MapScene* again = enterMap();
  ASSERT_NE(again, nullptr);
  for (int n = 1; n <= MapScene::kLevelCount; ++n)
    EXPECT_EQ(levelAsShown(again->getScrollView(), n), shown[static_cast<size_t>(n - 1)]) << n;

  std::filesystem::last_write_time(copy, time + std::chrono::seconds(1));
  EXPECT_EQ(MapScene::createScene(), nullptr);
}

TEST_F(MapSceneTest, ConfirmingTheExitMessageEndsTheLoop) {
  MapScene* map = enterMap();
  pressBack();
  stepSeconds(1.3);
  tap("mOk");
  EXPECT_TRUE(qw::Director::getInstance().isEnding());
  (void)map;
}

TEST_F(MapSceneTest, EarnedCharactersAreUnlockedOnceAndAnnounced) {
  GooglePlayGamesHelper::getInstance()->loadPlugin();
  startServices();
  store().setIntegerForKey(progress::kYourLevel, 4);
  MapScene* first = enterMap();
  EXPECT_TRUE(store().getBoolForKey(progress::characterUnlocked(1)));
  EXPECT_TRUE(store().getBoolForKey(progress::newCharacter(1)));
  EXPECT_FALSE(store().getBoolForKey(progress::characterUnlocked(2)));
  EXPECT_EQ(first->getNewCharacterBadges(), 2);  // a new character, and a shop never opened

  store().setBoolForKey(progress::newCharacter(1), false);
  store().setBoolForKey(progress::kCharacterShopOpened, true);
  MapScene* second = enterMap();
  EXPECT_EQ(second->getNewCharacterBadges(), 0);
  EXPECT_FALSE(store().getBoolForKey(progress::newCharacter(1)));  // not announced again
}

// The badge stands out of the character shop's button at its top right; at
// the height of its pulse it must still keep clear of the screen's edge.
TEST_F(MapSceneTest, NewCharacterBadgesKeepClearOfTheScreensEdge) {
  constexpr float kEdgeRoom = 3.0f;  // points, a few pixels at every window size
  store().setBoolForKey(progress::newCharacter(1), true);
  MapScene* map = enterMap();  // a new character and a shop never opened: two badges
  ASSERT_EQ(map->getNewCharacterBadges(), 2);
  auto* button = dynamic_cast<qw::ui::Button*>(findNode("chaShop"));
  ASSERT_NE(button, nullptr);
  const qw::Size screen = qw::Director::getInstance().getVisibleSize();
  int badges = 0;
  for (qw::Node* child : button->getChildren()) {
    auto* badge = dynamic_cast<qw::Sprite*>(child);
    if (!badge || badge == button->getRendererNormal() || badge == button->getRendererClicked() ||
        badge == button->getRendererDisabled())
      continue;
    ++badges;
    const qw::Size size = badge->getContentSize();  // at scale 1, the pulse's largest
    const qw::Vec2 topRight = button->convertToWorldSpace(
        {badge->getPositionX() + size.width / 2.0f, badge->getPositionY() + size.height / 2.0f});
    EXPECT_LE(topRight.x, screen.width - kEdgeRoom);
    EXPECT_LE(topRight.y, screen.height - kEdgeRoom);
  }
  EXPECT_EQ(badges, 2);
}

TEST_F(MapSceneTest, OfferTitleStaysWithinItsButtonInEveryLanguage) {
  for (int language : {DataShared::kEnglish, DataShared::kTurkish, DataShared::kArabic}) {
    loadContent(language);
    MapScene* map = enterMap();
    auto* offer = dynamic_cast<qw::ui::Button*>(map->getLevelNode(2));
    ASSERT_NE(offer, nullptr);
    const float width = offer->getTitleLabel()->getContentSize().width * offer->getTitleLabel()->getScaleX();
    EXPECT_LE(width, offer->getContentSize().width + 0.5f) << language << " " << offer->getTitleText();
    EXPECT_FALSE(offer->getTitleText().empty());
  }
}

// In the pill's picture the gem ends at 26 % of its width and the plus starts
// at 73 %; the count, centred between them, must not run onto either.
TEST_F(MapSceneTest, GemCountStaysBetweenThePillsGemAndPlus) {
  for (const int gems : {9, 95, 100, 9999, 1234567}) {
    store().setIntegerForKey(progress::kGems, gems);
    MapScene* map = enterMap();
    qw::ui::Button* pill = map->getGemsButton();
    ASSERT_NE(pill, nullptr);
    const qw::Label* count = pill->getTitleLabel();
    const float width = pill->getContentSize().width;
    const float half = count->getContentSize().width * count->getScaleX() / 2.0f;
    EXPECT_GE(count->getPositionX() - half, width * 0.26f) << gems;
    EXPECT_LE(count->getPositionX() + half, width * 0.73f) << gems;
  }
}

// Every return to the map fits its titles again; a fit kept from an earlier
// map must be the one its text, in its language, gets, and only that one.
TEST_F(MapSceneTest, TitlesFittedOnAnEarlierMapMatchTheirTextOnly) {
  struct Fitted {
    std::string text;
    float size;
    float boxWidth;
  };
  const auto fitted = [](qw::ui::Button* button) {
    const qw::Label* title = button->getTitleLabel();
    return Fitted{button->getTitleText(), title->getSystemFontSize(), title->getDimensions().width};
  };
  const auto offerOf = [](MapScene* map) { return dynamic_cast<qw::ui::Button*>(map->getLevelNode(2)); };
  std::vector<Fitted> offers, counts;
  const std::pair<int, int> runs[] = {{DataShared::kEnglish, 9},
                                      {DataShared::kTurkish, 1234567},
                                      {DataShared::kEnglish, 9},
                                      {DataShared::kTurkish, 1234567}};
  for (const auto& [language, gems] : runs) {
    loadContent(language);
    store().setIntegerForKey(progress::kGems, gems);
    MapScene* map = enterMap();
    ASSERT_NE(offerOf(map), nullptr);
    ASSERT_NE(map->getGemsButton(), nullptr);
    offers.push_back(fitted(offerOf(map)));
    counts.push_back(fitted(map->getGemsButton()));
  }
  for (const std::vector<Fitted>* titles : {&offers, &counts}) {
    const std::vector<Fitted>& t = *titles;
    for (size_t again : {2u, 3u}) {
      EXPECT_EQ(t[again].text, t[again - 2].text);
      EXPECT_EQ(t[again].size, t[again - 2].size) << t[again].text;
      EXPECT_EQ(t[again].boxWidth, t[again - 2].boxWidth) << t[again].text;
    }
  }
  EXPECT_NE(offers[0].text, offers[1].text);
  // Seven digits shrink below the size of one: that fit was not carried over.
  EXPECT_LT(counts[1].size, counts[0].size);
}

TEST_F(MapSceneTest, GemCountFollowsTheStoreWhenAsked) {
  store().setIntegerForKey(progress::kGems, 5);
  MapScene* map = enterMap();
  EXPECT_EQ(map->getGemsButton()->getTitleText(), "5");
  store().setIntegerForKey(progress::kGems, 3);
  map->updateGemsNumber();
  EXPECT_EQ(map->getGemsButton()->getTitleText(), "3");
}

}  // namespace
}  // namespace quizway
