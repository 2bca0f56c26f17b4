#pragma once
// The world map: 85 level buttons on a vertically scrolling map in four
// worlds, the player's progress and stars on them, the character on the level
// to play next, and the ways to the game, the gem shop, the character shop,
// the settings and the games service. Every visit rebuilds it from the store.
//
// [X] level states: completed and current buttons with their stars, the
//     "unlockIt" offer on the next level, plain locked sprites beyond
// [X] the snap table scrolls to the current level 0.2 s after entering
// [X] the next level unlocked for 20 gems, or the gem shop when short
// [X] the character unlock check and its badges, the games-service buttons
// [X] the back key opens the exit message unless a panel (tag 21) is open
// [X] stored values no screen can show ("Your-Level" outside 0..85, stars
//     outside 0..3, negative gems, hearts outside 0..8, "selectedCharacter"
//     outside 0..26) are clamped where shown; nothing is written back
// [ ] no heart is checked or spent to enter a level

#include <array>
#include <optional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"
#include "levelkit/LHScene.h"
#include "panels/ShopHost.h"

namespace qw {
class Label;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
namespace skel {
class SkeletonAnimation;
}
}  // namespace qw

namespace quizway {

class MapScene : public LHScene, public ShopHost {
 public:
  static constexpr const char* kLevelFile = "Published/Map.lhplist";
  static constexpr int kLevelCount = 85;
  static constexpr int kUnlockPrice = 20;  // gems to open the next level early
  static constexpr float kCharacterScale = 0.2f;

  enum class LevelState { Completed, Current, NextLocked, Locked };

  [[nodiscard]] static MapScene* createScene();
  bool initWithContentOfFile(const std::string& fileName) override;
  void onEnter() override;
  void onExit() override;

  /// Scrolls to the part of the map that shows `levelNumber` (nothing at 5
  /// and below: the map stays at the bottom).
  void snapToPosition(int levelNumber, qw::ui::ScrollView* view);
  /// The percent (0 = top) the snap table gives for `levelNumber`; none at 5 and below.
  [[nodiscard]] static std::optional<float> snapPercent(int levelNumber);
  /// The state of `level` (1..85) for `yourLevel` completed levels, already capped.
  [[nodiscard]] static LevelState levelState(int level, int yourLevel);
  /// "Your-Level" as the map shows it: within 0..84.
  [[nodiscard]] static int shownYourLevel(int storedYourLevel);

  /// Rewrites the gem count on the "shop" button from the store.
  void updateGemsNumber() override;

  // Touch handlers (act on release, with the press sounds).
  void goToGameScene(qw::Ref* sender, qw::ui::TouchEventType type);
  void lockLevel(qw::Ref* sender, qw::ui::TouchEventType type);
  void openShop(qw::Ref* sender, qw::ui::TouchEventType type);
  void goToCharacterShop(qw::Ref* sender, qw::ui::TouchEventType type);
  void goToMainMenu(qw::Ref* sender, qw::ui::TouchEventType type);
  void goGameCenter(qw::Ref* sender, qw::ui::TouchEventType type);
  void goAchiv(qw::Ref* sender, qw::ui::TouchEventType type);

  /// The unlock offer's confirm action.
  void unlockLevelNow();
  /// The exit message's confirm action: ends the frame loop, so the process
  /// exits with status 0.
  void exitTheGame();
  /// The back key (any key but home).
  void onBackKey();

  [[nodiscard]] qw::ui::ScrollView* getScrollView() const { return scrollView_; }
  [[nodiscard]] qw::ui::Button* getGemsButton() const { return gemsButton_; }
  [[nodiscard]] qw::ui::Button* getHeartsButton() const { return heartsButton_; }
  /// The node of `level` (1..85) inside the map: a button or a plain sprite.
  [[nodiscard]] qw::Node* getLevelNode(int level) const;
  [[nodiscard]] qw::skel::SkeletonAnimation* getCharacter() const;
  [[nodiscard]] qw::Label* getStarCounter() const { return starCounter_; }
  [[nodiscard]] int getNewCharacterBadges() const { return badges_; }

  MapScene() = default;

 private:
  void buildLevels(int last);
  void placeCharacter(qw::Node* anchor);
  void buildUIButtons();
  void addBadges(qw::ui::Button* characterShop);
  void showStarCounter();

  // Members, in the game's documented order. Nodes are owned by the tree.
  qw::Size screenSize_;
  qw::ui::Button* heartsButton_ = nullptr;
  qw::ui::ScrollView* scrollView_ = nullptr;
  qw::ui::Button* gemsButton_ = nullptr;

  qw::Node* map_ = nullptr;
  std::array<qw::Node*, kLevelCount> levels_{};
  int yourLevel_ = 0;
  int levelsBuilt_ = kLevelCount;  // none pending until the map's node is found
  qw::skel::SkeletonAnimation* character_ = nullptr;
  qw::Label* starCounter_ = nullptr;
  int badges_ = 0;
};

}  // namespace quizway
