// The window's remembered geometry, the M mute kept in the store, and the F3
// frame-time overlay that follows the running screen.

#include <gtest/gtest.h>

#include <fstream>

#include "app/DesktopHabits.h"
#include "data/ProgressKeys.h"
#include "data/SoundMute.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

namespace quizway {
namespace {

// Points both the hand-written window files and the calls under test at the engine's writable
// folder, so a test can prepare the very file that loadWindow then opens.
class DesktopHabitsTest : public qw::test::HeadlessTest {
 protected:
  std::string folder() { return qw::FileUtils::getInstance()->getWritablePath(); }
  void writeWindowFile(const std::string& text) {
    // The stream is a temporary, so it is flushed and closed when this statement ends, before
    // loadWindow opens the file. Opening it this way also empties the file, so a shorter text
    // leaves no tail of the previous one.
    std::ofstream(folder() + DesktopHabits::kWindowFile) << text;
  }
};

TEST_F(DesktopHabitsTest, TheWindowGeometryComesBackAsItWasLeft) {
  EXPECT_FALSE(DesktopHabits::loadWindow(folder()));  // the first run
  const qw::Platform::WindowGeometry left{-300, 40, 612, 1088, true};
  ASSERT_TRUE(DesktopHabits::saveWindow(folder(), left));
  auto back = DesktopHabits::loadWindow(folder());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, -300);  // left of the main display: a second screen
  EXPECT_EQ(back->y, 40);
  EXPECT_EQ(back->width, 612);
  EXPECT_EQ(back->height, 1088);
  EXPECT_TRUE(back->fullscreen);
}

TEST_F(DesktopHabitsTest, ADamagedWindowFileOpensTheFirstSizeWithAMessage) {
  // In turn: nothing at all, three numbers instead of five, a width of 0, a fullscreen flag that
  // is neither 0 nor 1, a word after the fifth value, and a word where x belongs.
  for (const char* text :
       {"", "10 20 300", "10 20 0 400 0", "10 20 300 400 2", "10 20 300 400 0 extra", "ten 20 300 400 0"}) {
    writeWindowFile(text);
    // Made anew for each text, so a message logged for the previous one cannot satisfy the check.
    qw::test::LogCapture log;
    EXPECT_FALSE(DesktopHabits::loadWindow(folder())) << text;
    EXPECT_TRUE(log.contains("is not \"x y width height fullscreen\"")) << text;
  }
}

TEST_F(DesktopHabitsTest, MMutesAndUnmutesAndTheStoreRemembers) {
  runScene();
  qw::AudioEngine& audio = qw::AudioEngine::getInstance();
  DesktopHabits habits;
  habits.start();
  pressKey(qw::KeyCode::M);
  EXPECT_TRUE(audio.isMuted());
  EXPECT_TRUE(qw::SettingsStore::getInstance()->getBoolForKey(progress::kMuted));
  // The next run starts muted.
  audio.setMuted(false);
  // The engine has just been unmuted by hand while the store still says muted, so a muted engine
  // after this call can only have got its state from the store.
  applyStoredMute(audio, *qw::SettingsStore::getInstance());
  EXPECT_TRUE(audio.isMuted());
  pressKey(qw::KeyCode::M);
  EXPECT_FALSE(audio.isMuted());
  EXPECT_FALSE(qw::SettingsStore::getInstance()->getBoolForKey(progress::kMuted));
  habits.stop();
  pressKey(qw::KeyCode::M);  // no longer heard
  EXPECT_FALSE(audio.isMuted());
}

TEST_F(DesktopHabitsTest, F3ShowsFrameTimesOverWhicheverScreenRuns) {
  qw::Scene* first = runScene();
  DesktopHabits habits;
  habits.start();
  pressKey(qw::KeyCode::F3);
  ASSERT_TRUE(habits.isShowingFrameTimes());
  qw::Label* label = habits.getFrameTimeLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getParent(), first);
  step(20);
  EXPECT_NE(label->getString().find(" ms"), std::string::npos) << label->getString();
  EXPECT_NE(label->getString().find("fps"), std::string::npos) << label->getString();

  qw::Scene* second = qw::Scene::create();
  qw::Director::getInstance().replaceScene(second);
  // The label pointer was taken under the first scene and is used again here, so the same node has
  // to move across; a new label built for the second scene would not pass.
  step(2);
  EXPECT_EQ(label->getParent(), second);
  pressKey(qw::KeyCode::F3);
  EXPECT_FALSE(habits.isShowingFrameTimes());
  EXPECT_EQ(second->getChildByName(DesktopHabits::kFrameTimeName), nullptr);
}

}  // namespace
}  // namespace quizway
