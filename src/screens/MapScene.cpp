/*
 * Builds the world map: it moves the level file's map node into a scroll view, turns level sprites
 * into buttons by the player's stored progress and wires the interface buttons to the other
 * screens. Progress is read from the settings store and turned into a state for each level, which
 * decides its picture, title, stars and touch handler. Entering the screen then scrolls to the
 * player's place and refreshes the star total. Level states are worked out only during the build,
 * so an unlock writes the store and changes to a new map rather than altering the one on show.
 */
#include "screens/MapScene.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/DataShared.h"
#include "data/FormatInt.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHLevelFileCache.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"
#include "panels/DialogText.h"
#include "panels/LabelFit.h"
#include "panels/Message.h"
#include "panels/OverlayPanel.h"
#include "panels/Shop.h"
#include "panels/StoreNotice.h"
#include "screens/CharacterShop.h"
#include "screens/GameScene.h"
#include "screens/ScreenConventions.h"
#include "screens/Settings.h"
#include "services/EditionConfig.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/SDKShared.h"
#include "skeleton/SkeletonAnimation.h"

namespace quizway {

namespace {
constexpr const char* kMapNode = "Map";
constexpr const char* kShopButton = "shop";
constexpr const char* kSettingsButton = "settings";
constexpr const char* kCharacterShopButton = "chaShop";
constexpr const char* kLeaderboardButton = "ALeader";
constexpr const char* kAchievementsButton = "AAchiv";
constexpr const char* kHeartsButton = "HeartsB";
constexpr const char* kStarPlace = "StarPlace";
// Taken out of the interface by buildUIButtons(); a name the level file does not hold is passed
// over.
constexpr const char* kRemovedNodes[] = {"GC", "LoginFacebook"};

constexpr const char* kStarFrame = "map-75.png";
constexpr const char* kBadgeFrame = "newCh.png";
constexpr const char* kUnlockPicture = "setting-69.png";
constexpr const char* kExitPicture = "newCh.png";

constexpr int kLastShownYourLevel = 84;  // with every level done, level 85 stays the current one
constexpr int kMaxStars = 3;
constexpr int kMaxHearts = 8;
constexpr int kEarnedCharacters = 18;
constexpr int kDances = 6;
// Longer than the 0.1 s scroll to the bottom that the build starts, so the two do not pull the
// view at once.
constexpr float kSnapDelay = 0.2f;
constexpr float kSnapSeconds = 1.0f;
// Lets showStarCounter() find and replace the label of an earlier entry.
constexpr int kStarCounterTag = 2;
constexpr float kStarTurn = 100.0f;  // degrees a second
constexpr float kCharacterShopScale = 1.3f;
constexpr qw::Color3B kUnlockTitleColor{107, 115, 127};
constexpr float kTitleFontSize = 30.0f;    // level numbers, hearts and gems
constexpr float kUnlockTitleSize = 25.0f;  // the unlock offer over the next level
constexpr float kTitleFloorSize = 12.0f;   // a title shrinks no further
// Of the gem pill's width, the room between its gem and its plus.
constexpr float kGemCountShare = 0.42f;

// Pictures by world (index 0 = world 1); an empty name keeps the file's own.
constexpr const char* kCompletedPicture[] = {"", "map-52.png", "World-3-Map13", "World4-2"};
// Worn by one level at most, the one right after the last completed.
constexpr const char* kCurrentPicture[] = {"map-50.png", "map-53.png", "World-3-Map17", "World4-3"};
// Serves both locked states: the level on offer and those beyond it.
constexpr const char* kLockedPicture[] = {"map-51.png", "map-54.png", "World-3-Map8", "World4-4"};

// Level number at least -> percent of the scroll range (0 = top).
struct Snap {
  int level;
  float percent;
};
// Must stay sorted from the highest level down, because snapPercent() takes the first row that
// fits. With a low row placed first, each higher level would stop there.
constexpr Snap kSnapTable[] = {{85, 48}, {75, 50}, {67, 55}, {60, 61}, {51, 65}, {45, 71}, {41, 75},
                               {37, 76}, {28, 81}, {22, 87}, {16, 90}, {10, 95}, {6, 98}};

// Worlds 1 to 3 hold 25 levels each and world 4 takes the rest: level 25 is in world 1, level 26
// in world 2. The answer less one indexes the picture tables, so a further world needs an entry in
// all three.
int worldOf(int level) { return level <= 25 ? 1 : level <= 50 ? 2 : level <= 75 ? 3 : 4; }

// The clamp matters beyond display: addStars() uses the count to index arrays of three, so a
// larger stored number must not get through.
int storedStars(qw::SettingsStore& store, int level) {
  return std::clamp(store.getIntegerForKey(progress::starsForLevel(level)), 0, kMaxStars);
}

// A last level past the end is cut to kLevelCount, so callers may pass the stored progress plus
// one without checking it.
int starTotal(qw::SettingsStore& store, int lastLevel) {
  int total = 0;
  for (int level = 1; level <= std::min(lastLevel, MapScene::kLevelCount); ++level)
    total += storedStars(store, level);
  return total;
}

// Hangs up to three turning stars on a button, filled from the left. On a button 90 wide they sit
// at x = 15, 45 and 75, the middle one a little higher and turning against its neighbours. The
// count must not exceed three, the size of both arrays.
void addStars(qw::Node* button, int stars) {
  const qw::Size size = button->getContentSize();
  const qw::Vec2 places[] = {{size.width / 2.0f - size.width / 3.0f, size.height / 1.2f},
                             {size.width / 2.0f, size.height / 1.1f},
                             {size.width / 2.0f + size.width / 3.0f, size.height / 1.2f}};
  const float turns[] = {kStarTurn, -kStarTurn, kStarTurn};
  for (int i = 0; i < stars; ++i) {
    qw::Sprite* star = qw::Sprite::createWithSpriteFrameName(kStarFrame);
    if (!star) return;
    star->setPosition(places[i]);
    // One turn action lasts a second, so the angle given is also the speed in degrees a second.
    star->runAction(qw::RepeatForever::create(qw::RotateBy::create(1.0f, turns[i])));
    button->addChild(star);
  }
}
}  // namespace

MapScene* MapScene::createScene() {
  // Every return to the map builds it again: its parsed file is kept.
  LHLevelFileCache::getInstance().keep(kLevelFile);
  return createScreen<MapScene>(kLevelFile);
}

// Caps the progress at 84 for drawing. A stored 85 becomes 84, which makes level 85 the current
// one and keeps a place for the character; the level on offer would be 86, which the build never
// reaches.
int MapScene::shownYourLevel(int storedYourLevel) {
  return std::clamp(storedYourLevel, 0, kLastShownYourLevel);
}

// With 10 levels done, 1 to 10 are completed, 11 is current, 12 can be bought and 13 onward are
// locked. The tests run in rising order, so each needs only its own bound.
MapScene::LevelState MapScene::levelState(int level, int yourLevel) {
  if (level <= yourLevel) return LevelState::Completed;
  if (level == yourLevel + 1) return LevelState::Current;
  if (level == yourLevel + 2) return LevelState::NextLocked;
  return LevelState::Locked;
}

// Level 30 misses the rows down to 37 and stops at 28, giving 81 percent. Levels 1 to 5 match no
// row and give no value, which leaves the view where it is, at the bottom after a build.
std::optional<float> MapScene::snapPercent(int levelNumber) {
  for (const Snap& snap : kSnapTable) {
    if (levelNumber >= snap.level) return snap.percent;
  }
  return std::nullopt;
}

bool MapScene::initWithContentOfFile(const std::string& fileName) {
  if (!LHScene::initWithContentOfFile(fileName)) return false;
  SDKShared::getInstance()->logScreen("Map");
  screenSize_ = getContentSize();
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();

  LHGameWorldNode* world = getGameWorldNode();
  map_ = world ? world->getChildByName(kMapNode) : nullptr;
  // The capped value is only for drawing the levels; onEnter() and unlockLevelNow() read the store
  // again and apply their own limits.
  const int yourLevel = shownYourLevel(store.getIntegerForKey(progress::kYourLevel));

  if (map_ && world) {
    scrollView_ = qw::ui::ScrollView::create();
    scrollView_->setDirection(qw::ui::ScrollView::Direction::Vertical);
    scrollView_->setTouchEnabled(true);
    scrollView_->setBounceEnabled(true);
    // The view is a little larger than the screen, while its inner container takes the map's full
    // size. The height beyond the view is what scrolls: a map 5000 high on a screen 1000 high
    // leaves 5000 - 1100 = 3900.
    scrollView_->setContentSize({screenSize_.width * 1.3f, screenSize_.height * 1.1f});
    const qw::Size mapSize = map_->getContentSize();
    scrollView_->setInnerContainerSize(mapSize);
    scrollView_->setPosition(map_->getPositionX() - screenSize_.width / 2.0f,
                             map_->getPositionY() - mapSize.height / 2.0f);
    // Holds the map while it has no parent; without this reference, leaving the old parent could
    // free it before the scroll view takes it. Removal without cleanup keeps its running actions
    // and timers.
    qw::RefPtr<qw::Node> keep(map_);
    map_->removeFromParentAndCleanup(false);
    scrollView_->addChild(map_);
    scrollView_->scrollToBottom(0.1f, false);
    world->addChild(scrollView_);
    yourLevel_ = yourLevel;
    levelsBuilt_ = 0;
  } else {
    qw::log("MapScene: %s has no node \"%s\"; the map shows no levels", fileName.c_str(), kMapNode);
  }

  buildLevels(kLevelCount);
  buildUIButtons();
  return true;
}

// Levels levelsBuilt_ + 1 to `last`.
void MapScene::buildLevels(int last) {
  const int yourLevel = yourLevel_;
  DataShared& data = DataShared::getInstance();
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  // The level nodes and anchors are children of the map: one pass over them
  // costs less than a search of the whole map for each of the 86 names (about
  // 1 ms of a 3 ms build); a node placed deeper is still found by the search.
  std::unordered_map<std::string, qw::Node*> children;
  // If two children share a name, try_emplace keeps the first one.
  for (qw::Node* child : map_->getChildren()) children.try_emplace(child->getName(), child);
  auto find = [&](const std::string& name) {
    auto found = children.find(name);
    return found != children.end() ? found->second : findLevelNode(map_, name);
  };
  while (levelsBuilt_ < std::min(last, kLevelCount)) {
    // The counter moves on before any of the skips below, so a level without a usable node cannot
    // hold up the loop, and a later call would carry on after the last level handled.
    const int n = ++levelsBuilt_;
    const LevelState state = levelState(n, yourLevel);
    const size_t world = static_cast<size_t>(worldOf(n) - 1);
    const std::string name = formatInt("level-%i", n);
    // A locked level stays a plain sprite with no touch listener, so pressing it does nothing.
    // Only its picture and tag are set.
    if (state == LevelState::Locked) {
      if (auto* sprite = dynamic_cast<qw::Sprite*>(find(name))) {
        sprite->setSpriteFrame(kLockedPicture[world]);
        sprite->setTag(n);
        levels_[static_cast<size_t>(n - 1)] = sprite;
      }
      continue;
    }
    auto* sprite = dynamic_cast<LHSprite*>(find(name));
    // A node that is missing or is not an LHSprite gives no button; that level is skipped and the
    // others are still built.
    qw::ui::Button* button = sprite ? sprite->convertToButton() : nullptr;
    if (!button) continue;
    button->setName(name);
    // goToGameScene() reads the level to start from this tag.
    button->setTag(n);
    levels_[static_cast<size_t>(n - 1)] = button;
    const char* picture = state == LevelState::Completed ? kCompletedPicture[world]
                          : state == LevelState::Current ? kCurrentPicture[world]
                                                         : kLockedPicture[world];
    // Only completed levels of world 1 have an empty name here, and they keep the picture from the
    // level file.
    if (*picture) button->loadTextureNormal(picture, qw::ui::Button::TextureResType::Plist);
    // The level on offer shows the unlock text in place of its number, gets no stars, and sends
    // its touches to lockLevel() instead of starting a game.
    if (state == LevelState::NextLocked) {
      // A long offer text ("Kilidi aç") shrinks to its button's width rather
      // than reach the next level up the path.
      fitTitle(button, data.getTextName("unlockIt"), data.fontName, kUnlockTitleSize, kTitleFloorSize,
               button->getContentSize().width);
      button->setTitlePositionDivisors(2.0f, 0.95f);
      button->setTitleColor(kUnlockTitleColor);
      button->addTouchEventListener(
          [this](qw::Ref* sender, qw::ui::TouchEventType type) { lockLevel(sender, type); });
      continue;
    }
    // Font and size before the text: each change renders the title again,
    // and 85 titles rendered twice or three times were a third of the build.
    button->setTitleFontName(data.fontName);
    button->setTitleFontSize(kTitleFontSize);
    button->setTitleText(formatInt("%i", n));
    button->setTitlePositionDivisors(2.0f, 1.6f);
    button->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { goToGameScene(sender, type); });
    // Completed and current levels both get here, so a current level with stars in the store shows
    // them too.
    addStars(button, storedStars(store, n));
    // Just one level is current, so the character is placed once at most, on the anchor named
    // after that level: "pos11" for level 11.
    if (state == LevelState::Current) placeCharacter(find(formatInt("pos%i", n)));
  }
}

void MapScene::placeCharacter(qw::Node* anchor) {
  if (!anchor) return;
  character_ = CharacterShop::createCharacter(
      *this, CharacterShop::wornCharacter(*qw::SettingsStore::getInstance()), kCharacterScale);
  if (!character_) return;
  const qw::Size size = anchor->getContentSize();
  character_->setPosition(size.width / 2.0f, size.height / 2.0f);
  anchor->addChild(character_);
  // The remainder runs from 0 to 5 and the added one makes it 1 to 6, matching the animation names
  // "dance 1" to "dance 6". A change to kDances needs an animation for each number.
  const int dance = static_cast<int>(qw::Random::shared().next() % kDances) + 1;
  character_->setAnimation(0, formatInt("dance %i", dance), true);
}

// Each button is optional: where the level file has no such node, its wiring is skipped and the
// rest goes on.
void MapScene::buildUIButtons() {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  DataShared& data = DataShared::getInstance();
  LHUINode* ui = getUINode();

  gemsButton_ = makeLevelButton(ui, kShopButton);
  if (gemsButton_) {
    gemsButton_->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { openShop(sender, type); });
    updateGemsNumber();
  }
  if (qw::ui::Button* settings = makeLevelButton(ui, kSettingsButton)) {
    settings->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { goToMainMenu(sender, type); });
  }
  qw::ui::Button* characterShop = makeLevelButton(ui, kCharacterShopButton);
  if (characterShop) {
    characterShop->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { goToCharacterShop(sender, type); });
    characterShop->setScale(kCharacterShopScale);
  }

  // Comes before addBadges(), which reads the new-character flags from the same store. It runs
  // even when the shop button is missing, since the unlocking does not depend on it.
  CharacterShop::unlockEarnedCharacters(store, data.language);
  if (characterShop) addBadges(characterShop);

  for (const char* removed : kRemovedNodes) {
    if (qw::Node* node = findLevelNode(ui, removed)) node->removeFromParentAndCleanup(true);
  }
  if (qw::ui::Button* leaderboard = makeLevelButton(ui, kLeaderboardButton)) {
    leaderboard->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { goGameCenter(sender, type); });
  }
  if (qw::ui::Button* achievements = makeLevelButton(ui, kAchievementsButton)) {
    achievements->addTouchEventListener(
        [this](qw::Ref* sender, qw::ui::TouchEventType type) { goAchiv(sender, type); });
  }
  GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
  // Tried at every build of the map while the player is not logged in, so a return to the map asks
  // again.
  if (!games->isLogined()) games->login();

  heartsButton_ = makeLevelButton(ui, kHeartsButton);
  if (heartsButton_) {
    // Limits only what is shown: a stored 12 reads "8/8" and a stored -1 reads "0/8", while the
    // store keeps its number.
    const int hearts = std::clamp(store.getIntegerForKey(progress::kHearts), 0, kMaxHearts);
    heartsButton_->setTitleFontName(data.fontName);
    heartsButton_->setTitleFontSize(kTitleFontSize);
    heartsButton_->setTitleText(formatInt("%i", hearts) + "/" + formatInt("%i", kMaxHearts));
    // Clear of the heart, which takes the pill's left fifth.
    heartsButton_->setTitlePositionDivisors(1.6f, 1.8f);
  }
}

// Adds up to two pulsing badges: one if any earned character is flagged new, however many are, and
// one if the character shop has not been opened yet. Three new characters and an unopened shop
// make two badges, not four.
void MapScene::addBadges(qw::ui::Button* characterShop) {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  bool anyNew = false;
  // The search ends at the first new character, as only the yes or no counts.
  for (int c = 1; c <= kEarnedCharacters && !anyNew; ++c)
    anyNew = store.getBoolForKey(progress::newCharacter(c));
  const int count = (anyNew ? 1 : 0) + (store.getBoolForKey(progress::kCharacterShopOpened) ? 0 : 1);
  const qw::Size size = characterShop->getContentSize();
  for (int i = 0; i < count; ++i) {
    qw::Sprite* badge = qw::Sprite::createWithSpriteFrameName(kBadgeFrame);
    // A missing picture ends the loop, so badges_ counts only badges that were really added.
    if (!badge) return;
    badge->setPosition(size.width / 1.15f, size.height / 1.25f);
    badge->runAction(qw::RepeatForever::create(
        qw::Sequence::create({qw::ScaleTo::create(0.2f, 1.0f), qw::ScaleTo::create(0.2f, 0.9f)})));
    characterShop->addChild(badge);
    ++badges_;
  }
}

void MapScene::onEnter() {
  LHScene::onEnter();
  // Entered under a change's full cover, in the frame before it first shows:
  // the 0.1 s scroll to the bottom, which the fade's first half used to hide,
  // would be seen sweeping the whole map from its top. It ends at once here.
  auto* fade = dynamic_cast<qw::TransitionFade*>(qw::Director::getInstance().getRunningScene());
  // Only the incoming screen of a running fade jumps. Entered any other way, the short scroll from
  // the build plays out.
  if (fade && fade->getInScene() == this && scrollView_) scrollView_->jumpToBottom();
  registerBackKey(this, [this] { onBackKey(); });
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  // The first visit ever only records itself and leaves the launched flag as it was; the flag,
  // which the loading screen sets at its hand-over, is cleared on a later entry.
  if (!store.getBoolForKey(progress::kMapIntroSeen)) {
    store.setBoolForKey(progress::kMapIntroSeen, true);
  } else if (store.getBoolForKey(progress::kAdsLaunched)) {
    store.setBoolForKey(progress::kAdsLaunched, false);
  }
  // The snap uses "Your-Level" as stored: with all 85 done it aims past 85,
  // which the table gives the same place as 85.
  const int stored = std::clamp(store.getIntegerForKey(progress::kYourLevel), 0, kLevelCount);
  // Aims at the level after the last one done: with 24 stored it asks for 25, which falls in the
  // row for 22 and scrolls to 87 percent. The number is captured now, so a store change during the
  // delay does not move the target.
  scheduleOnce([this, stored](float) { snapToPosition(stored + 1, scrollView_); }, kSnapDelay, "snap");
  showStarCounter();
  showStoreNotice(this);
}

void MapScene::onExit() {
  // The listeners go before the base class leaves, the reverse of onEnter(), where the base class
  // enters first and the back key is registered after it.
  removeScreenListeners(this);
  LHScene::onExit();
}

// Runs on every entry, so it first removes the label it left before; otherwise the counts would
// pile up on each other.
void MapScene::showStarCounter() {
  qw::Node* place = findLevelNode(getUINode(), kStarPlace);
  if (!place) return;
  place->removeChildByTag(kStarCounterTag);
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  const int stored = std::clamp(store.getIntegerForKey(progress::kYourLevel), 0, kLevelCount);
  const qw::Size size = place->getContentSize();
  // The sum includes the level after the last completed one: with 10 done it covers 1 to 11. With
  // all done, starTotal() cuts the extra level off.
  starCounter_ = qw::Label::createWithSystemFont(formatInt("%i", starTotal(store, stored + 1)),
                                                 DataShared::getInstance().fontName, size.width / 5.0f);
  starCounter_->setPosition(size.width / 2.5f, size.height / 1.8f);
  place->addChild(starCounter_, 0, kStarCounterTag);
}

// Does nothing without a view or when the level has no row in the table.
void MapScene::snapToPosition(int levelNumber, qw::ui::ScrollView* view) {
  if (!view) return;
  if (std::optional<float> percent = snapPercent(levelNumber)) {
    view->scrollToPercentVertical(*percent, kSnapSeconds, true);
  }
}

// Levels count from 1 and the array from 0. The node is a button for a level that can be pressed
// and a plain sprite for a locked one, so a caller must check the type before using it as a
// button.
qw::Node* MapScene::getLevelNode(int level) const {
  if (level < 1 || level > kLevelCount) return nullptr;
  return levels_[static_cast<size_t>(level - 1)];
}

qw::skel::SkeletonAnimation* MapScene::getCharacter() const { return character_; }

// Takes the count from the store on each call, so a caller that changes the gems must write the
// store first and call this afterwards.
void MapScene::updateGemsNumber() {
  if (!gemsButton_) return;
  // A negative count in the store is shown as none; the store keeps its value.
  const int gems = std::max(0, qw::SettingsStore::getInstance()->getIntegerForKey(progress::kGems));
  // The count sits between the pill's gem and its plus; a count of four or
  // more digits (only a store edited by hand holds one) shrinks to stay there.
  fitTitle(gemsButton_, formatInt("%i", gems), DataShared::getInstance().fontName, kTitleFontSize,
           kTitleFloorSize, gemsButton_->getContentSize().width * kGemCountShare);
  gemsButton_->setTitlePositionDivisors(2.0f, 1.8f);
  gemsButton_->setTitleColor(kGreyOnWhite);
}

void MapScene::goToGameScene(qw::Ref* sender, qw::ui::TouchEventType type) {
  // Every touch phase arrives here, and setSoundsButton() decides which of them counts as a press.
  // The other touch handlers begin with the same test.
  if (!setSoundsButton(type)) return;
  auto* button = dynamic_cast<qw::Node*>(sender);
  if (!button) return;
  DataShared& data = DataShared::getInstance();
  // The level is set before newLevel() is called and before the level file is asked for; keep this
  // order. The clamp holds the tag to a real level number.
  data.currentLevel = std::clamp(button->getTag(), 1, kLevelCount);
  data.newLevel();
  changeScene(&GameScene::createScene, GameScene::levelFileForCurrentLevel());
}

void MapScene::lockLevel(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  DataShared& data = DataShared::getInstance();
  // Nothing is spent here: the price is checked and taken in unlockLevelNow(), which runs only
  // when the message calls back.
  Message::open(
      this, [this] { unlockLevelNow(); }, kUnlockPicture, data.getTextName("LockLevel"),
      data.getTextName("Buy"));
}

void MapScene::unlockLevelNow() {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  // The level bought is the one the map offered: a negative stored count
  // shows as a fresh map, whose offer is level 2; never past 85.
  const int yourLevel = std::max(0, store.getIntegerForKey(progress::kYourLevel));
  // Level yourLevel + 2 is the one being bought, so it has to exist. With 83 done that is 85 and
  // the purchase goes on; with 84 done it would be 86 and nothing happens.
  if (yourLevel + 2 > kLevelCount) return;
  const int gems = store.getIntegerForKey(progress::kGems);
  // Having exactly the price is enough. With less, the gem shop opens and neither the progress nor
  // the gems change.
  if (gems < kUnlockPrice) {
    Shop::open(this, true);
    return;
  }
  // Buying raises the progress by one, which counts the current level as done. With 10 done, 11 is
  // stored: level 11 shows as completed and level 12, the one offered, becomes current.
  const int opened = yourLevel + 1;
  SDKShared::getInstance()->logEvent("shop", formatInt("level %i Unlock", opened), "level", opened);
  store.setIntegerForKey(progress::kYourLevel, opened);
  // Written together with the new progress and before the scene change, because the next map reads
  // both values while it is built.
  store.setIntegerForKey(progress::kGems, gems - kUnlockPrice);
  changeScene(&MapScene::createScene, kLevelFile);
}

void MapScene::openShop(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  Shop::open(this, true);
}

void MapScene::goToCharacterShop(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  changeScene(&CharacterShop::createScene, CharacterShop::kLevelFile);
}

// Despite its name, this leads to the settings screen.
void MapScene::goToMainMenu(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  changeScene(&Settings::createScene, Settings::kLevelFile);
}

namespace {
// A games-service button: the service's screen once logged in, else only the log-in.
void showServiceScreen(qw::ui::TouchEventType type, const std::function<void(GooglePlayGamesHelper&)>& show) {
  if (!setSoundsButton(type)) return;
  GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
  if (games->isLogined()) {
    show(*games);
  } else {
    // The wanted screen is not remembered across the log-in; the player presses the button again
    // to see it.
    games->login();
  }
}
}  // namespace

void MapScene::goGameCenter(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  showServiceScreen(type, [](GooglePlayGamesHelper& games) {
    // The leaderboard depends on the content language, which is read at the press, so it follows
    // the language in use at that moment.
    games.showLeaderboard(EditionConfig::getInstance().getLeaderboardId(DataShared::getInstance().language));
  });
}

void MapScene::goAchiv(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  showServiceScreen(type, [](GooglePlayGamesHelper& games) { games.showAchievements(); });
}

void MapScene::onBackKey() {
  LHUINode* ui = getUINode();
  // While a panel hangs on the interface node the key is ignored here, so the exit question does
  // not open on top of it.
  if (ui && ui->getChildByTag(OverlayPanel::kPanelTag)) return;
  DataShared& data = DataShared::getInstance();
  // The game ends only through the message's callback; the back key alone never closes it.
  Message::open(
      this, [this] { exitTheGame(); }, kExitPicture, data.getTextName("ExitMesssage"),
      data.getTextName("Ok"));
}

void MapScene::exitTheGame() { qw::Director::getInstance().end(); }

}  // namespace quizway
