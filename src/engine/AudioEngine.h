#pragma once
// Sound effects and background music.
//
// [X] effects: preload, play once or looping with pitch, pan (-1 left .. 1
//     right) and gain (0..1), stop one or all, pause and resume all
// [X] background music: preload, play (looping by default), stop, pause,
//     resume, "is playing"
// [X] effect and music volumes 0..1, applied to what is playing at once
// [X] mute: silences music and effects without forgetting their volumes
// [X] output through SDL2_mixer (loaded when sound opens, never by a silent
//     run), or silent (headless runs, no sound card, no SDL2_mixer);
//     both keep the list of what was last asked to play, which tests read:
//     the newest kPlayedKept at least, so a whole game's effects do not pile up
// [X] files through the search paths; a missing file plays nothing (once
//     reported) but is still listed
// [X] pitch 0.25..4 by resampling a copy of the effect, cached per 1/100
//     step; a higher pitch also plays shorter, as on a turntable

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qw {

class AudioEngine {
 public:
  enum class Output { Auto, Mixer, Silent };

  struct Played {
    enum class Kind { Effect, Music };
    Kind kind;
    std::string path;
    bool loop;
    float pitch;
    float pan;
    float gain;
    float volume;  // the effect or music volume heard when it started (0 muted)
  };

  static AudioEngine& getInstance();

  /// Auto tries the mixer and falls back to silence. Opening again first closes.
  void open(Output output = Output::Auto);
  void close();
  /// Closed, full volumes, nothing listed: as at start (tests).
  void reset();
  [[nodiscard]] bool isSilent() const;

  void preloadEffect(const std::string& path);
  void unloadEffect(const std::string& path);
  /// An id for stopEffect; 0 when nothing could be played.
  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  void stopEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  void setEffectsVolume(float volume);
  [[nodiscard]] float getEffectsVolume() const { return effectsVolume_; }

  /// Music and effects at 0 while muted; the volumes are kept for unmuting.
  void setMuted(bool muted);
  [[nodiscard]] bool isMuted() const { return muted_; }

  void preloadBackgroundMusic(const std::string& path);
  void playBackgroundMusic(const std::string& path, bool loop = true);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  [[nodiscard]] bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
  void setBackgroundMusicVolume(float volume);
  [[nodiscard]] float getBackgroundMusicVolume() const { return musicVolume_; }

  static constexpr std::size_t kPlayedKept = 512;
  /// Oldest first; older entries are dropped, kPlayedKept at a time.
  [[nodiscard]] const std::vector<Played>& getPlayed() const { return played_; }
  void clearPlayed() { played_.clear(); }

  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

 private:
  AudioEngine();
  ~AudioEngine();
  void ensureOpen();
  [[nodiscard]] float audibleEffects() const { return muted_ ? 0.0f : effectsVolume_; }
  [[nodiscard]] float audibleMusic() const { return muted_ ? 0.0f : musicVolume_; }
  void list(Played played);

  struct Mixer;
  std::unique_ptr<Mixer> mixer_;  // null while silent
  bool opened_ = false;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  bool muted_ = false;
  unsigned nextId_ = 1;
  std::vector<Played> played_;
};

}  // namespace qw
