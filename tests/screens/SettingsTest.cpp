// The settings screen: sliders that set the audio engine and the store on
// every step, odd stored volumes shown clamped and not written, the language
// switch re-creating the screen in the other language, links from the
// edition's file, and the ways back to the map.

#include <gtest/gtest.h>

#include <string>

#include "data/ProgressKeys.h"
#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "panels/HandlerNotice.h"
#include "screens/MapScene.h"
#include "screens/Settings.h"
#include "services/EditionConfig.h"
#include "support/ScreenTestSupport.h"

namespace quizway {
namespace {

class SettingsTest : public test::ContentScreenTest {
 protected:
  Settings* enter() { return showNew<Settings>(); }
  // The world point of `percent` along a slider's track.
  static qw::Vec2 along(qw::ui::Slider* slider, float percent) {
    // The track's box is in the slider's own space and need not start at zero, so the point is
    // measured from the track's origin and then turned into world space. With a track from x = 10
    // that is 200 wide, 25 percent lies at x = 60.
    const qw::Rect track = slider->getTrackSprite()->getBoundingBox();
    return slider->convertToWorldSpace(
        {track.origin.x + track.size.width * percent / 100.0f, track.origin.y + track.size.height / 2.0f});
  }
};

// toPercent is a place on the slider, expectedVolume what the engine and the store then hold. The
// music flag picks the slider, the key and the engine's volume together. A full music slider means
// a volume of 0.5, so 100 gives 0.5 for music and 1.0 for effects.
struct SlideCase {
  const char* name;
  bool music;
  float toPercent;
  float expectedVolume;
};

class SettingsSliders : public SettingsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SettingsSliders, SetTheEngineAndTheStoreAsTheyMove) {
  const SlideCase& c = GetParam();
  // Both start values put their slider at 50, so the finger can go down at the same percent in
  // each row.
  store().setFloatForKey(progress::kEffectsVolume, 0.5f);
  store().setFloatForKey(progress::kMusicVolume, 0.25f);  // half of the music slider
  Settings* screen = enter();
  qw::ui::Slider* slider = c.music ? screen->getMusicSlider() : screen->getEffectsSlider();
  ASSERT_NE(slider, nullptr);
  EXPECT_NEAR(slider->getValue(), 50.0f, 0.01f);

  const qw::Vec2 from = along(slider, 50.0f);
  const qw::Vec2 to = along(slider, c.toPercent);
  touchDown(from);
  step();
  // Stops midway for a frame: on the way to 100 the finger is at 75, which is 0.75 for effects and
  // 0.375 for music.
  touchMove((from + to) * 0.5f);
  step();
  const char* key = c.music ? progress::kMusicVolume : progress::kEffectsVolume;
  const float halfway = store().getFloatForKey(key);  // written while the finger is still down
  touchMove(to);
  step();
  touchUp(to);
  step();

  const float expected = c.expectedVolume;
  // A screen that stored the volume only on release would still hold the start value here.
  EXPECT_NE(halfway, c.music ? 0.25f : 0.5f);
  EXPECT_NEAR(store().getFloatForKey(key), expected, 0.01f);
  qw::AudioEngine& audio = qw::AudioEngine::getInstance();
  EXPECT_NEAR(c.music ? audio.getBackgroundMusicVolume() : audio.getEffectsVolume(), expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Volumes, SettingsSliders,
                         ::testing::Values(SlideCase{"EffectsToTheEnd", false, 100.0f, 1.0f},
                                           SlideCase{"MusicToTheEndIsHalf", true, 100.0f, 0.5f},
                                           SlideCase{"EffectsToAQuarter", false, 25.0f, 0.25f},
                                           SlideCase{"MusicToNothing", true, 0.0f, 0.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

// The M key mutes without moving the sliders; a player who then raises a
// volume here wants to hear it, and opening the screen alone changes nothing.
TEST_F(SettingsTest, MovingAVolumeEndsTheKeysMute) {
  for (bool music : {false, true}) {
    qw::AudioEngine& audio = qw::AudioEngine::getInstance();
    // The mute is held in the engine and in the store, and both must be cleared. It is set again
    // for each slider, as the first pass ends it.
    audio.setMuted(true);
    store().setBoolForKey(progress::kMuted, true);
    Settings* screen = enter();
    step(10);
    EXPECT_TRUE(audio.isMuted()) << music;
    qw::ui::Slider* slider = music ? screen->getMusicSlider() : screen->getEffectsSlider();
    ASSERT_NE(slider, nullptr);
    // The finger goes down where the slider already stands, so it is the move to 30 that changes
    // the volume.
    const qw::Vec2 from = along(slider, slider->getValue());
    touchDown(from);
    step();
    touchMove(along(slider, 30.0f));
    step();
    touchUp(along(slider, 30.0f));
    step();
    EXPECT_FALSE(audio.isMuted()) << music;
    EXPECT_FALSE(store().getBoolForKey(progress::kMuted)) << music;
  }
}

TEST_F(SettingsTest, StoredVolumesOutOfRangeAreShownClampedAndNotWritten) {
  store().setFloatForKey(progress::kEffectsVolume, 3.0f);
  store().setFloatForKey(progress::kMusicVolume, -1.0f);
  Settings* screen = enter();
  EXPECT_FLOAT_EQ(screen->getEffectsSlider()->getValue(), 100.0f);
  EXPECT_FLOAT_EQ(screen->getMusicSlider()->getValue(), 0.0f);
  // 3.0 is shown as 100 and -1.0 as 0. The wait gives a late write time to show; the store must
  // still hold the odd values afterwards.
  stepSeconds(0.5);
  EXPECT_FLOAT_EQ(store().getFloatForKey(progress::kEffectsVolume), 3.0f);
  EXPECT_FLOAT_EQ(store().getFloatForKey(progress::kMusicVolume), -1.0f);
}

TEST_F(SettingsTest, LanguageSwitchRecreatesTheScreenInTheOtherLanguageAndBack) {
  DataShared& data = DataShared::getInstance();
  Settings* english = enter();
  ASSERT_NE(english->getLanguageButton(), nullptr);
  tap(english->getLanguageButton());
  step(2);  // a fade of no length
  Settings* turkish = runningAs<Settings>();
  ASSERT_NE(turkish, nullptr);
  // The first screen has been replaced, so only its address is used, to show that a new screen was
  // built and not the old one relabelled.
  EXPECT_NE(turkish, english);
  EXPECT_EQ(data.language, DataShared::kTurkish);
  EXPECT_EQ(store().getIntegerForKey(progress::kLanguage), 2);
  EXPECT_EQ(data.getTextName("Ok"), "Tamam");  // the content was reloaded

  tap(turkish->getLanguageButton());
  step(2);
  Settings* again = runningAs<Settings>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, turkish);
  EXPECT_EQ(data.language, DataShared::kEnglish);
  EXPECT_EQ(store().getIntegerForKey(progress::kLanguage), 1);
  EXPECT_EQ(data.getTextName("Ok"), "OK");
}

TEST_F(SettingsTest, ArabicContentHasNoLanguageSwitch) {
  loadContent(DataShared::kArabic);
  Settings* screen = enter();
  EXPECT_EQ(screen->getLanguageButton(), nullptr);
  // The switch stores 1 or 2, as the test above shows; opening the screen in Arabic must leave
  // neither.
  EXPECT_EQ(store().getIntegerForKey(progress::kLanguage), 0);
}

TEST_F(SettingsTest, LinksComeFromTheEditionFile) {
  loadContent(DataShared::kTurkish);
  enter();
  for (const char* button : {"faceT", "twitter", "web"}) tap(button);
  const EditionConfig& config = EditionConfig::getInstance();
  // The links must come in the order of the taps. The two social pages depend on the language, 2
  // being Turkish; the store link does not.
  EXPECT_EQ(openedLinks, (std::vector<std::string>{config.getSocialPageA(2), config.getSocialPageB(2),
                                                   config.getStoreLink()}));
  // Pins one value on its own, since the comparison above asks the same config for its expected
  // links and would also hold if that had been read wrongly.
  EXPECT_EQ(openedLinks.front(), "https://example.com/social-a/tr");
}

TEST_F(SettingsTest, ALinkNobodyTookIsToldToThePlayer) {
  qw::Device::setOpener([](const std::string&) { return false; });
  enter();
  const std::string notice = DataShared::getInstance().getTextName(kNoHandlerTextKey);
  // With an empty text the label search at the end would say nothing about the notice.
  ASSERT_FALSE(notice.empty());
  tap("web");
  stepSeconds(1.0f);
  EXPECT_NE(findLabel(notice), nullptr);
}

TEST_F(SettingsTest, RemovedControlsAreGoneAndBothWaysLeadToTheMap) {
  enter();
  for (const char* gone : {"LoginFacebook", "GC", "VideoStory"}) EXPECT_EQ(findNode(gone), nullptr) << gone;
  pressBack();
  stepSeconds(0.5);
  EXPECT_NE(runningAs<MapScene>(), nullptr);
  // The back key has left the screen, so it is opened anew to try the second way, its own
  // "settings" button.
  enter();
  tap("settings");
  stepSeconds(0.5);
  EXPECT_NE(runningAs<MapScene>(), nullptr);
}

}  // namespace
}  // namespace quizway
