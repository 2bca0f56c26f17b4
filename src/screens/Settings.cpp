/*
 * Builds the settings screen from its level file and handles its input: link buttons, a button
 * back to the map, a language toggle and two volume sliders. Setup looks nodes up by name and
 * skips whatever it doesn't find, so a missing node costs one control, not the screen. The sliders
 * start from the stored volumes, and each change goes to both the audio engine and the settings
 * store. Button handlers share one gate, setSoundsButton, and act only when the press is released
 * on the button. Changing the language updates the shared data and then replaces this screen with
 * a newly built one.
 */
#include "screens/Settings.h"

#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "data/SoundMute.h"
#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHSprite.h"
#include "panels/HandlerNotice.h"
#include "screens/MapScene.h"
#include "screens/ScreenConventions.h"
#include "services/EditionConfig.h"
#include "services/SDKShared.h"

namespace quizway {

namespace {
constexpr const char* kSocialAButton = "faceT";
constexpr const char* kSocialBButton = "twitter";
constexpr const char* kStoreButton = "web";
// The node with this name leads back to the map: goToMainMenu is its handler.
constexpr const char* kHomeButton = "settings";
constexpr const char* kLanguageButton = "Lang";
constexpr const char* kEffectsHolder = "Audio";
constexpr const char* kMusicHolder = "Music";
constexpr const char* kRemovedNodes[] = {"LoginFacebook", "VideoStory", "GC"};

constexpr const char* kEnglishPicture = "setting-28.png";
constexpr const char* kTurkishPicture = "setting-27.png";
constexpr const char* kTrackFrame = "setting-15.dpng.png";
constexpr const char* kProgressFrame = "setting-11.png";
constexpr const char* kThumbFrame = "setting-12.png";
constexpr float kThumbScale = 1.2f;
// Sliders run from 0 to this value, so setup multiplies a stored volume by it and the callbacks
// divide by it again.
constexpr float kSliderMaximum = 100.0f;
constexpr int kSliderZOrder = 2;

}  // namespace

Settings* Settings::createScene() { return createScreen<Settings>(kLevelFile); }

bool Settings::initWithContentOfFile(const std::string& fileName) {
  if (!LHScene::initWithContentOfFile(fileName)) return false;
  SDKShared::getInstance()->logScreen("Settings");
  // A null world is tolerated: findLevelNode answers null for a null parent, so every lookup below
  // simply finds nothing.
  LHGameWorldNode* world = getGameWorldNode();
  for (const char* removed : kRemovedNodes) {
    if (qw::Node* node = findLevelNode(world, removed)) node->removeFromParentAndCleanup(true);
  }

  using Handler = void (Settings::*)(qw::Ref*, qw::ui::TouchEventType);
  const std::pair<const char*, Handler> buttons[] = {{kSocialAButton, &Settings::goFace},
                                                     {kSocialBButton, &Settings::goTwit},
                                                     {kStoreButton, &Settings::goWeb},
                                                     {kHomeButton, &Settings::goToMainMenu}};
  for (const auto& [name, handler] : buttons) {
    if (qw::ui::Button* button = makeLevelButton(world, name)) {
      // The handler is copied into the lambda because the table it comes from is local to this
      // function, while the listener runs long after it returns.
      button->addTouchEventListener([this, handler = handler](qw::Ref* sender, qw::ui::TouchEventType type) {
        (this->*handler)(sender, type);
      });
    }
  }

  const int language = DataShared::getInstance().language;
  // setLang only switches between these two languages, so with any other one the node is not made
  // a button.
  if (language == DataShared::kEnglish || language == DataShared::kTurkish) {
    languageButton_ = makeLevelButton(world, kLanguageButton);
    if (languageButton_) {
      languageButton_->addTouchEventListener(
          [this](qw::Ref* sender, qw::ui::TouchEventType type) { setLang(sender, type); });
      // The picture shows the language in use, not the one a tap would switch to.
      languageButton_->loadTextureNormal(language == DataShared::kEnglish ? kEnglishPicture : kTurkishPicture,
                                         qw::ui::Button::TextureResType::Plist);
    }
  }

  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  // A stored effects volume of 0.5 puts the thumb at 50.
  effectsSlider_ = addSlider(kEffectsHolder, store.getFloatForKey(progress::kEffectsVolume) * kSliderMaximum);
  if (effectsSlider_)
    effectsSlider_->addValueChangedListener([this](qw::ui::Slider* s) { slideCallback(s); });
  // Inverse of the scaling in slideCallbackMusic: a stored volume equal to kMusicRange shows as
  // 100, half of it as 50. Change both together, or the thumb will jump when the screen is
  // reopened.
  musicSlider_ = addSlider(
      kMusicHolder, store.getFloatForKey(progress::kMusicVolume) * kSliderMaximum * (1.0f / kMusicRange));
  if (musicSlider_)
    musicSlider_->addValueChangedListener([this](qw::ui::Slider* s) { slideCallbackMusic(s); });
  return true;
}

// Returns null when the holder or any of the three frames is missing, before anything is attached
// to the holder; callers must check before adding a listener.
qw::ui::Slider* Settings::addSlider(const char* holderName, float value) {
  qw::Node* holder = findLevelNode(getGameWorldNode(), holderName);
  qw::Sprite* track = qw::Sprite::createWithSpriteFrameName(kTrackFrame);
  qw::Sprite* progress = qw::Sprite::createWithSpriteFrameName(kProgressFrame);
  qw::Sprite* thumb = qw::Sprite::createWithSpriteFrameName(kThumbFrame);
  if (!holder || !track || !progress || !thumb) return nullptr;
  thumb->setScale(kThumbScale);
  qw::ui::Slider* slider = qw::ui::Slider::create(track, progress, thumb);
  if (!slider) return nullptr;
  const qw::Size size = holder->getContentSize();
  // Slightly right of centre: a holder 195 wide puts the slider at x = 100 rather than 97.5.
  slider->setPosition(size.width / 1.95f, size.height / 2.0f);
  slider->setMinimumValue(0.0f);
  slider->setMaximumValue(kSliderMaximum);
  // Set before the listener: showing a stored value is not a change the
  // player made, so nothing is written back (an odd value shows clamped).
  slider->setValue(value);
  holder->addChild(slider, kSliderZOrder);
  slider->setScale(1.0f);
  return slider;
}

namespace {
// A volume moved by hand is meant to be heard: the mute of the desktop's M
// key (which leaves the sliders where they were) ends with it.
void endMuteForAVolumeChange() {
  // Both slider callbacks call this first, so the volume they set afterwards is the one that
  // stands.
  setSoundMuted(qw::AudioEngine::getInstance(), *qw::SettingsStore::getInstance(), false);
}
}  // namespace

void Settings::slideCallback(qw::ui::Slider* slider) {
  endMuteForAVolumeChange();
  const float volume = slider->getValue() / kSliderMaximum;
  qw::AudioEngine::getInstance().setEffectsVolume(volume);
  qw::SettingsStore::getInstance()->setFloatForKey(progress::kEffectsVolume, volume);
}

void Settings::slideCallbackMusic(qw::ui::Slider* slider) {
  endMuteForAVolumeChange();
  // The full slider travel covers only 0 to kMusicRange, so the thumb at 50 gives half of
  // kMusicRange.
  const float volume = slider->getValue() / kSliderMaximum * kMusicRange;
  qw::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
  qw::SettingsStore::getInstance()->setFloatForKey(progress::kMusicVolume, volume);
}

void Settings::setLang(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  DataShared& data = DataShared::getInstance();
  if (data.language == DataShared::kEnglish) {
    data.language = DataShared::kTurkish;
    if (languageButton_)
      languageButton_->loadTextureNormal(kTurkishPicture, qw::ui::Button::TextureResType::Plist);
  } else {
    data.language = DataShared::kEnglish;
    if (languageButton_)
      languageButton_->loadTextureNormal(kEnglishPicture, qw::ui::Button::TextureResType::Plist);
  }
  // Runs after the new language is assigned and before the screen is rebuilt.
  data.loadData();
  qw::SettingsStore::getInstance()->setIntegerForKey(progress::kLanguage, data.language);
  // Rebuilds this same screen with a zero-length fade; its setup reads the new language. The
  // choice is already stored, so it holds even if changeScene drops the request.
  changeScene(&Settings::createScene, kLevelFile, 0.0f);
}

void Settings::openLink(const std::string& url) {
  // An empty address is only logged; the on-screen notice is kept for an address the device could
  // not open.
  if (url.empty()) {
    qw::log("Settings: config.json has no address for this button");
    return;
  }
  if (!qw::Device::openURL(url)) {
    qw::log("Settings: no handler took %s", url.c_str());
    showNoHandlerNotice(this);
  }
}

void Settings::goFace(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  openLink(EditionConfig::getInstance().getSocialPageA(DataShared::getInstance().language));
}

void Settings::goTwit(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  openLink(EditionConfig::getInstance().getSocialPageB(DataShared::getInstance().language));
}

void Settings::goWeb(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  openLink(EditionConfig::getInstance().getStoreLink());
}

void Settings::goToMainMenu(qw::Ref* sender, qw::ui::TouchEventType type) {
  (void)sender;
  if (!setSoundsButton(type)) return;
  changeScene(&MapScene::createScene, MapScene::kLevelFile);
}

}  // namespace quizway
