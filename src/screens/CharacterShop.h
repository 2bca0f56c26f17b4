#pragma once
// The character shop: one page per character (the real skeleton in its
// skin), the unlock rules by progress and play counters, buying a locked
// character for gems and choosing the one to wear. Also home of the unlock
// check the world map runs on every build.
//
// [X] characters 1 to 18 earned by counters, 19 to 26 only bought, 0 free
// [X] stored values no screen can show ("selectedCharacter" outside 0..26,
//     negative gems, stars above 3) are clamped where shown or counted;
//     nothing is written back that the player did not do
// [X] buying with too few gems opens the gem shop and changes nothing else
// [ ] the owned count is not updated while the screen is shown

#include <array>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "screens/MapSideScreen.h"

namespace qw {
class Label;
class SettingsStore;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
namespace skel {
class SkeletonAnimation;
}
}  // namespace qw

namespace quizway {

/// What the unlock rules measure, read once from the store.
struct CharacterProgress {
  int level = 0;  // "Your-Level", within 0..84
  int stars = 0;  // star total of levels 1..85, each level's stars within 0..3
  int videos = 0;
  int plays = 0;
  int correct = 0;
  int skips = 0;
  int freezes = 0;

  [[nodiscard]] static CharacterProgress read(qw::SettingsStore& store);
};

class CharacterShop : public MapSideScreen {
 public:
  static constexpr const char* kLevelFile = "Published/ChaShop.lhplist";
  static constexpr int kCharacterCount = 27;
  static constexpr int kFirstEarned = 1;
  static constexpr int kLastEarned = 18;
  static constexpr int kPrice = 15;  // gems for any locked character
  static constexpr float kCharacterScale = 0.6f;

  [[nodiscard]] static CharacterShop* createScene();
  bool initWithContentOfFile(const std::string& fileName) override;

  void pageViewEvent(qw::Ref* sender, qw::ui::PageView::EventType type);
  void buttonClicked(qw::Ref* sender, qw::ui::TouchEventType type);
  void goToMainMenu(qw::Ref* sender, qw::ui::TouchEventType type);

  /// Whether `character` (1..18) has met its rule; false for every other.
  [[nodiscard]] static bool isEarned(int character, const CharacterProgress& progress);
  /// " (%i/N)" with the counter for characters 12 to 18, "" for the others.
  [[nodiscard]] static std::string statusSuffix(int character, const CharacterProgress& progress);
  /// The map's check: sends each earned character's achievement when the
  /// games service is logged in, and marks the earned characters not yet
  /// owned as owned and new. Answers those newly unlocked.
  static std::vector<int> unlockEarnedCharacters(qw::SettingsStore& store, int language);
  /// The worn character as every screen draws it, at `scale`, in the skin
  /// of `character` (held within 0..26); none (after the runtime's message)
  /// without its files.
  [[nodiscard]] static qw::skel::SkeletonAnimation* createCharacter(const LHScene& screen, int character,
                                                                    float scale);
  /// "selectedCharacter" within 0..26.
  [[nodiscard]] static int wornCharacter(qw::SettingsStore& store);

  [[nodiscard]] qw::ui::PageView* getPageView() const { return pageView_; }
  [[nodiscard]] qw::ui::Button* getSelectButton() const { return selectButton_; }
  [[nodiscard]] qw::Label* getStatusLabel() const { return statusLabel_; }
  [[nodiscard]] qw::Label* getOwnedLabel() const { return ownedLabel_; }
  [[nodiscard]] int getShownPage() const { return shownPage_; }
  [[nodiscard]] qw::skel::SkeletonAnimation* getCharacter(int page) const;

  CharacterShop() = default;

 private:
  void showPage(int page);
  void buy();

  // Members, in the game's documented order. Nodes are owned by the tree.
  qw::Size screenSize_;
  int shownPage_ = 0;
  int wornCharacter_ = 0;
  qw::ui::Button* selectButton_ = nullptr;
  qw::Label* statusLabel_ = nullptr;
  qw::Sprite* currentDot_ = nullptr;
  qw::ui::PageView* pageView_ = nullptr;

  qw::Label* ownedLabel_ = nullptr;
  qw::Node* dots_ = nullptr;
  std::array<qw::skel::SkeletonAnimation*, kCharacterCount> characters_{};
};

}  // namespace quizway
