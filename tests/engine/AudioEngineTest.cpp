// Audio engine: the list of what was played, volumes, the silent output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "support/LogCapture.h"

namespace qw {
namespace {

// The engine is a single shared instance, so each test starts by opening the silent output and
// emptying the list. What a test changes in mute or volume would otherwise reach the next one, so
// it is put back before closing.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio.open(AudioEngine::Output::Silent);
    audio.clearPlayed();
  }
  void TearDown() override {
    audio.setMuted(false);
    audio.setEffectsVolume(1.0f);
    audio.setBackgroundMusicVolume(1.0f);
    audio.close();
  }
  AudioEngine& audio = AudioEngine::getInstance();
};

TEST_F(AudioEngineTest, SilentOutputListsEveryEffectAndTrack) {
  EXPECT_TRUE(audio.isSilent());
  unsigned a = audio.playEffect("sounds/pressOn.wav");
  // The arguments after the path are loop, pitch, pan and gain, in the order the checks below read
  // them back.
  unsigned b = audio.playEffect("sounds/swp.wav", true, 1.5f, -0.5f, 0.25f);
  audio.playBackgroundMusic("sounds/music.mp3");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  // A failed count must end the test here, because the lines below index entries 1 and 2.
  ASSERT_EQ(audio.getPlayed().size(), 3u);
  const auto& swp = audio.getPlayed()[1];
  EXPECT_EQ(swp.kind, AudioEngine::Played::Kind::Effect);
  EXPECT_EQ(swp.path, "sounds/swp.wav");
  EXPECT_TRUE(swp.loop);
  EXPECT_FLOAT_EQ(swp.pitch, 1.5f);
  EXPECT_FLOAT_EQ(swp.pan, -0.5f);
  EXPECT_FLOAT_EQ(swp.gain, 0.25f);
  EXPECT_EQ(audio.getPlayed()[2].kind, AudioEngine::Played::Kind::Music);
  // The track was started with its path alone, so looping is what music does unless told
  // otherwise.
  EXPECT_TRUE(audio.getPlayed()[2].loop);
}

// A whole game plays tens of thousands of effects: the list keeps the
// newest, in order, and stops growing.
TEST_F(AudioEngineTest, TheListKeepsTheNewestAndStopsGrowing) {
  constexpr int kPlays = 20000;
  for (int i = 0; i < kPlays; ++i) {
    // Plays 999, 1999 and so on up to 19999 are music, so both kinds pass through the trimming and
    // the last entry is a track.
    if (i % 1000 == 999) {
      audio.playBackgroundMusic("sounds/music" + std::to_string(i) + ".mp3");
    } else {
      audio.playEffect("sounds/effect" + std::to_string(i) + ".wav");
    }
    // The bound is checked after each play, not just at the end. Up to twice kPlayedKept is
    // allowed, so the engine need not trim on every call.
    ASSERT_LE(audio.getPlayed().size(), 2 * AudioEngine::kPlayedKept) << i;
  }
  const auto& played = audio.getPlayed();
  ASSERT_GE(played.size(), AudioEngine::kPlayedKept);
  EXPECT_EQ(played.back().path, "sounds/music19999.mp3");
  EXPECT_EQ(played.back().kind, AudioEngine::Played::Kind::Music);
  // The number of the oldest play still listed follows from the list's length. With 5000 entries
  // it would be 20000 - 5000 = 15000, so entry 0 must be sounds/effect15000.wav. A gap or a swap
  // anywhere shifts a path and fails.
  const int first = kPlays - static_cast<int>(played.size());
  for (std::size_t at = 0; at < played.size(); ++at) {
    const int i = first + static_cast<int>(at);
    const std::string expected = i % 1000 == 999 ? "sounds/music" + std::to_string(i) + ".mp3"
                                                 : "sounds/effect" + std::to_string(i) + ".wav";
    ASSERT_EQ(played[at].path, expected) << at;
  }
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseStop) {
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic("sounds/music.mp3", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.pauseBackgroundMusic();
  // A paused track counts as not playing, so this call alone cannot tell a pause from a stop.
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  audio.resumeBackgroundMusic();  // nothing to resume after a stop
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
  // Both setters get the same request: -1 is kept as 0 and 2 as 1, while values inside the range,
  // 0 included, pass unchanged.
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

TEST_F(AudioEngineTest, MuteSilencesBothAndKeepsTheVolumes) {
  audio.setEffectsVolume(0.7f);
  audio.setBackgroundMusicVolume(0.4f);
  // Each list entry holds the volume in force when the play was asked for, so the mute has to come
  // before the plays.
  audio.setMuted(true);
  audio.playEffect("sounds/pressOn.wav");
  audio.playBackgroundMusic("sounds/music.mp3");
  ASSERT_EQ(audio.getPlayed().size(), 2u);
  EXPECT_FLOAT_EQ(audio.getPlayed()[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(audio.getPlayed()[1].volume, 0.0f);
  // The volumes the settings screen shows are untouched, and come back.
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.7f);
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.4f);
  audio.setMuted(false);
  audio.playEffect("sounds/pressOn.wav");
  // Entry 2 is the play after unmuting. It gets the 0.7 set at the start without the volume being
  // set again.
  EXPECT_FLOAT_EQ(audio.getPlayed()[2].volume, 0.7f);
}

TEST_F(AudioEngineTest, MixerOutputOnTheDummyDriverStillListsMissingFiles) {
  // SetUp has already opened the silent output, so this second open has to switch a running engine
  // over. The list is emptied afterwards so that the count below covers one play.
  audio.open(AudioEngine::Output::Auto);  // the tests run with SDL's dummy audio driver
  audio.clearPlayed();
  ASSERT_FALSE(audio.isSilent());
  EXPECT_EQ(audio.playEffect("sounds/none-such.wav"), 0u);  // nothing to play
  EXPECT_EQ(audio.getPlayed().size(), 1u);                  // but it was asked for
}

// A short 16-bit mono tone as a WAV file in a folder of its own.
std::filesystem::path writeTone() {
  // The folder returned is the parent of "sounds", so once it is a search path the name
  // sounds/tone.wav leads to the file.
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "quizway-audio";
  std::filesystem::create_directories(folder / "sounds");
  std::ofstream out(folder / "sounds" / "tone.wav", std::ios::binary);
  const uint32_t rate = 22050;
  // A tenth of a second: 22050 / 10 = 2205 samples, or 4410 bytes of data.
  const uint32_t samples = rate / 10;
  // Both helpers write the value's bytes as they lie in memory. WAV fields are little-endian, so
  // this relies on a little-endian host.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 36 bytes of remaining header plus the data, here
  // 36 + 4410 = 4446.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second (22050
  // * 2 = 44100), bytes per sample frame and bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // The amplitude of 8000 stays well inside the 16-bit range. Going through int16_t before
  // uint16_t keeps the bit pattern of negative samples, so -1 is written as 0xFFFF.
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * 0.1))));
  return folder;
}

TEST_F(AudioEngineTest, AFileThatIsNoSoundIsSaidOnceAndPlaysNothing) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "quizway-audio-bad";
  std::filesystem::create_directories(folder / "sounds");
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the engine looks for it.
  for (const char* name : {"sounds/bad.wav", "sounds/bad.ogg"}) std::ofstream(folder / name) << "not a sound";
  FileUtils::getInstance()->addSearchPath(folder.string());
  audio.open(AudioEngine::Output::Auto);
  ASSERT_FALSE(audio.isSilent());
  // Capturing starts after the output is open, so only lines from the plays below are counted.
  test::LogCapture log;
  // The second round shows that a failure is remembered: it still plays nothing but adds no line
  // to the log.
  for (int asked = 0; asked < 2; ++asked) {
    EXPECT_EQ(audio.playEffect("sounds/bad.wav"), 0u);
    audio.playBackgroundMusic("sounds/bad.ogg");
  }
  // Only the start of a line is compared, which leaves the reason after the last colon free to
  // vary.
  const auto said = [&log](const std::string& start) {
    return std::count_if(log.lines.begin(), log.lines.end(),
                         [&start](const std::string& line) { return line.starts_with(start); });
  };
  EXPECT_EQ(said("AudioEngine: cannot load sounds/bad.wav: "), 1);
  EXPECT_EQ(said("AudioEngine: cannot load music sounds/bad.ogg: "), 1);
}

TEST_F(AudioEngineTest, PitchedEffectsPlayAndUnloadCleanly) {
  FileUtils::getInstance()->addSearchPath(writeTone().string());
  audio.open(AudioEngine::Output::Auto);
  ASSERT_FALSE(audio.isSilent());
  audio.preloadEffect("sounds/tone.wav");
  EXPECT_NE(audio.playEffect("sounds/tone.wav", false, 1.0f), 0u);
  EXPECT_NE(audio.playEffect("sounds/tone.wav", false, 2.0f, 0.5f), 0u);
  // A looping play does not end by itself, so the unload below meets a copy still in use.
  EXPECT_NE(audio.playEffect("sounds/tone.wav", true, 0.5f, -1.0f, 0.3f), 0u);
  EXPECT_NE(audio.playEffect("sounds/tone.wav", false, 2.004f), 0u);  // the same 1/100 step: the cached copy
  audio.unloadEffect("sounds/tone.wav");                              // halts and frees every copy
  EXPECT_NE(audio.playEffect("sounds/tone.wav", false, 2.0f), 0u);    // loaded again on demand
  audio.stopAllEffects();
}

}  // namespace
}  // namespace qw
