#pragma once
// The settings screen: effects and music volumes on two sliders, the
// English/Turkish content switch, and the maker's store and social pages.
//
// [X] each slider step sets the audio engine's volume and writes the store
//     at once; the music slider spans volumes 0 to 0.5
// [X] a stored volume outside the slider's range is shown clamped and not
//     written back until the player moves the slider
// [X] the language switch reloads the content, stores the choice and
//     re-creates the screen with a fade of duration 0
// [X] links only from config.json, opened with the desktop's URL handler;
//     an empty link does nothing
// [ ] Arabic content has no language switch (the button stays a picture)

#include <string>

#include "engine/Ref.h"
#include "engine/ui/Widget.h"
#include "screens/MapSideScreen.h"

namespace qw::ui {
class Button;
class Slider;
}  // namespace qw::ui

namespace quizway {

class Settings : public MapSideScreen {
 public:
  static constexpr const char* kLevelFile = "Published/Settings.lhplist";
  static constexpr float kMusicRange = 0.5f;  // the full music slider

  [[nodiscard]] static Settings* createScene();
  bool initWithContentOfFile(const std::string& fileName) override;

  void goFace(qw::Ref* sender, qw::ui::TouchEventType type);
  void goTwit(qw::Ref* sender, qw::ui::TouchEventType type);
  void goWeb(qw::Ref* sender, qw::ui::TouchEventType type);
  void goToMainMenu(qw::Ref* sender, qw::ui::TouchEventType type);
  void setLang(qw::Ref* sender, qw::ui::TouchEventType type);

  void slideCallback(qw::ui::Slider* slider);
  void slideCallbackMusic(qw::ui::Slider* slider);

  [[nodiscard]] qw::ui::Slider* getEffectsSlider() const { return effectsSlider_; }
  [[nodiscard]] qw::ui::Slider* getMusicSlider() const { return musicSlider_; }
  /// Null with Arabic content.
  [[nodiscard]] qw::ui::Button* getLanguageButton() const { return languageButton_; }

  Settings() = default;

 private:
  qw::ui::Slider* addSlider(const char* holderName, float value);
  /// Hands `url` to the desktop; tells the player when nothing took it.
  void openLink(const std::string& url);

  // Nodes, owned by the tree.
  qw::ui::Slider* effectsSlider_ = nullptr;
  qw::ui::Slider* musicSlider_ = nullptr;
  qw::ui::Button* languageButton_ = nullptr;
};

}  // namespace quizway
