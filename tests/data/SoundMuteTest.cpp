// The mute the M key sets and a moved volume ends: one switch for the audio
// engine and the store.

#include <gtest/gtest.h>

#include "data/ProgressKeys.h"
#include "data/SoundMute.h"
#include "engine/AudioEngine.h"
#include "engine/SettingsStore.h"
#include "support/TempFolder.h"

namespace quizway {
namespace {

class SoundMuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.open((dir / "settings.sqlite").string()));
    audio.reset();
  }
  void TearDown() override {
    audio.reset();
    store.close();
  }

  qw::test::TempFolder dir{"quizway-mute"};
  qw::SettingsStore store;
  qw::AudioEngine& audio = qw::AudioEngine::getInstance();
};

TEST_F(SoundMuteTest, MutingSilencesBothAndTheNextRunStartsSo) {
  audio.setEffectsVolume(0.8f);
  audio.setBackgroundMusicVolume(0.3f);
  setSoundMuted(audio, store, true);
  EXPECT_TRUE(audio.isMuted());
  EXPECT_TRUE(store.getBoolForKey(progress::kMuted));
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.8f) << "the volumes stay for the unmute";
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.3f);

  audio.reset();  // a new run
  applyStoredMute(audio, store);
  EXPECT_TRUE(audio.isMuted());
  setSoundMuted(audio, store, false);
  EXPECT_FALSE(audio.isMuted());
  EXPECT_FALSE(store.getBoolForKey(progress::kMuted));
}

// Every slider move ends the mute; when there is none, the store must not
// gain a key the player never set.
TEST_F(SoundMuteTest, EndingAMuteThatIsNotOnWritesNothing) {
  setSoundMuted(audio, store, false);
  EXPECT_FALSE(audio.isMuted());
  EXPECT_FALSE(store.hasKey(progress::kMuted));
}

}  // namespace
}  // namespace quizway
