#pragma once
// The loading screen: seeds the store on the first run (or lets the heart
// clock catch up), preloads the sounds and the first sprite sheets, loads the
// content of the chosen language, shows the animated logo and the splash
// picture, and after 4.3 s hands over to the world map.

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "levelkit/LHScene.h"
#include "skeleton/SkeletonAnimation.h"

namespace quizway {

class Loading : public LHScene {
 public:
  static constexpr const char* kLevelFile = "Published/Loading.lhplist";
  static constexpr float kSplashSeconds = 4.3f;  // from the screen's start to the hand-over
  static constexpr float kLogoScale = 0.4f;
  static constexpr const char* kLogoAnimation = "animation";
  static constexpr const char* kSplashFrame = "splash secrean-12.png";
  static constexpr const char* kMusic = "sounds/Music.mp3";
  static constexpr int kNoLanguageOverride = -1;

  /// The loading screen, or none when its level file cannot be built.
  [[nodiscard]] static Loading* createScene();
  bool initWithContentOfFile(const std::string& fileName) override;

  /// Hands over to the map: the launched flag, the remaining sprite sheets,
  /// the music, and the map through the usual fade. Run by the screen's timer.
  /// The store is flushed in the next frame of the fade (or when the screen
  /// leaves first), so the map's build and the disk write do not share a frame.
  void goToMainMenu();

  /// The content language of this run whatever the store and the device say
  /// (0 Arabic, 1 English, 2 Turkish), or kNoLanguageOverride.
  static void setContentLanguageOverride(int language);
  [[nodiscard]] static int getContentLanguageOverride();

  /// The sheets a screen reads, by number, from the scene's device folder.
  static void addSpriteSheet(int number, const std::string& deviceSuffix);

  [[nodiscard]] qw::skel::SkeletonAnimation* getLogo() const { return logo_.get(); }
  [[nodiscard]] qw::Sprite* getSplash() const { return splash_.get(); }

  void onEnter() override;
  void onExit() override;

  /// The pictures decoded during the splash, in their order: the menu sheets
  /// and the character's atlas pages, as the texture cache names them. The
  /// character's skeleton follows, once for each scale a screen draws it at,
  /// and then the map's level file is parsed and kept.
  [[nodiscard]] std::vector<std::string> mapPictures() const;

  Loading() = default;

 private:
  /// "Published/<device>/SpriteSheet<number>.plist".
  [[nodiscard]] static std::string sheetList(int number, const std::string& deviceSuffix);
  /// The menu sheet `index` (of 2, 4, 5, 6, 7) from what the splash prepared.
  void addMenuSheet(size_t index);
  void decodeNextMapPicture();
  void uploadNextMapPicture();

  void flushStore();
  void seedStore();
  void showLogo();
  void showSplash();
  static void loadContent();

  qw::WeakPtr<qw::skel::SkeletonAnimation> logo_;
  qw::WeakPtr<qw::Sprite> splash_;
  std::vector<std::string> mapPictures_;
  bool mapPicturesListed_ = false;
  size_t mapPicturesDecoded_ = 0;
  std::vector<qw::RefPtr<qw::Texture>> picturesToUpload_;  // decoded, not yet held by the back-end
  size_t charactersDecoded_ = 0;
  bool levelFilesParsed_ = false;
  bool flushPending_ = false;
};

}  // namespace quizway
