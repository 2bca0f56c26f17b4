// Audio engine: the list of what was played, volumes, the silent output.

#include <gtest/gtest.h>

#include "engine/AudioEngine.h"

namespace qw {
namespace {

// The engine is a single instance shared by all these tests, so whatever one test changes must be
// put back for the next.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio.open(AudioEngine::Output::Silent);
    // Cleared after opening, so that counts and indexes in the tests start from zero.
    audio.clearPlayed();
  }
  void TearDown() override {
    // Volumes belong to the shared instance, so they return to full here, even after a failed
    // assertion.
    audio.setEffectsVolume(1.0f);
    audio.setBackgroundMusicVolume(1.0f);
    audio.close();
  }
  AudioEngine& audio = AudioEngine::getInstance();
};

TEST_F(AudioEngineTest, SilentOutputListsEveryEffectAndTrack) {
  EXPECT_TRUE(audio.isSilent());
  unsigned a = audio.playEffect("sounds/pressOn.wav");
  // The arguments after the path are loop, pitch, pan and gain, as the checks on swp confirm.
  unsigned b = audio.playEffect("sounds/swp.wav", true, 1.5f, -0.5f, 0.25f);
  audio.playBackgroundMusic("sounds/music.mp3");
  // 0 is the answer for an effect that could not be played, so a working one needs another number.
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  ASSERT_EQ(audio.getPlayed().size(), 3u);
  const auto& swp = audio.getPlayed()[1];
  EXPECT_EQ(swp.kind, AudioEngine::Played::Kind::Effect);
  EXPECT_EQ(swp.path, "sounds/swp.wav");
  EXPECT_TRUE(swp.loop);
  EXPECT_FLOAT_EQ(swp.pitch, 1.5f);
  EXPECT_FLOAT_EQ(swp.pan, -0.5f);
  EXPECT_FLOAT_EQ(swp.gain, 0.25f);
  EXPECT_EQ(audio.getPlayed()[2].kind, AudioEngine::Played::Kind::Music);
  // The call gave no loop argument, so this fixes looping as the default for music.
  EXPECT_TRUE(audio.getPlayed()[2].loop);
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseStop) {
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic("sounds/music.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  audio.resumeBackgroundMusic();  // nothing to resume after a stop
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
  struct Case {
    float asked;
    float kept;
  } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    audio.setEffectsVolume(c.asked);
    audio.setBackgroundMusicVolume(c.asked);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.kept);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), c.kept);
  }
}

TEST_F(AudioEngineTest, MixerOutputOnTheDummyDriverStillListsMissingFiles) {
  // Replaces the silent output that SetUp opened; the list is cleared again so that only the
  // missing effect is counted.
  audio.open(AudioEngine::Output::Auto);  // the tests run with SDL's dummy audio driver
  audio.clearPlayed();
  ASSERT_FALSE(audio.isSilent());
  EXPECT_EQ(audio.playEffect("sounds/none-such.wav"), 0u);  // nothing to play
  EXPECT_EQ(audio.getPlayed().size(), 1u);                  // but it was asked for
}

}  // namespace
}  // namespace qw
