/*
 * Plays sound effects and background music through SDL_mixer, whose calls are looked up at run
 * time into the shared table mix. Opening an output fills that table and creates a Mixer, which
 * owns the loaded sounds and the device until close destroys it. With no Mixer the engine is
 * silent: plays are still listed and the volume and music states kept, but nothing reaches SDL.
 * Playing or preloading opens the output on first use, then goes through the Mixer's caches, so a
 * file is loaded once.
 */
#include "engine/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace qw {

namespace {
constexpr int kChannels = 16;  // effects that can sound at once
// Maps 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64. The clamp keeps out negative values,
// which SDL_mixer takes as a query and not as a new volume, and caps a gain that lifts the product
// above 1.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

#if defined(_WIN32)
constexpr const char* kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// SDL_mixer is loaded when sound is really opened, not linked: it brings
// eighteen libraries (a MIDI synthesiser, sound-server clients, glib) whose
// loading and binding cost every start about 3 ms, and a headless run never
// plays a note.
struct MixerLibrary {
  // Stays set once every call is bound; load uses it to tell that the work is done.
  void* handle = nullptr;
  // decltype only takes the type from the header and does not use the function, so these members
  // bring no link dependency on SDL_mixer.
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_FreeMusic) freeMusic = nullptr;
  decltype(&::Mix_GetChunk) getChunk = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_HaltMusic) haltMusic = nullptr;
  decltype(&::Mix_Init) init = nullptr;
  decltype(&::Mix_LoadMUS) loadMus = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_Pause) pause = nullptr;
  decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
  decltype(&::Mix_PlayChannel) playChannel = nullptr;
  decltype(&::Mix_PlayMusic) playMusic = nullptr;
  decltype(&::Mix_QuerySpec) querySpec = nullptr;
  decltype(&::Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
  decltype(&::Mix_Quit) quit = nullptr;
  decltype(&::Mix_Resume) resume = nullptr;
  decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;
  decltype(&::Mix_SetPanning) setPanning = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;

  // False (with SDL's error set) when the library or one of its calls is missing.
  bool load() {
    if (handle) return true;
    void* opened = SDL_LoadObject(kMixerLibrary);
    if (!opened) return false;
    handle = opened;
    // The member's own type drives the cast, so the name and the member must belong together: the
    // compiler cannot notice a mismatched pair.
    const auto bind = [this](const char* name, auto& function) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(handle, name));
      return function != nullptr;
    };
    // Stops at the first name that is not found. A new member must be added here as well, or it
    // stays null after a successful load.
    const bool bound =
        bind("Mix_AllocateChannels", allocateChannels) && bind("Mix_CloseAudio", closeAudio) &&
        bind("Mix_FreeChunk", freeChunk) && bind("Mix_FreeMusic", freeMusic) &&
        bind("Mix_GetChunk", getChunk) && bind("Mix_HaltChannel", haltChannel) &&
        bind("Mix_HaltMusic", haltMusic) && bind("Mix_Init", init) && bind("Mix_LoadMUS", loadMus) &&
        bind("Mix_LoadWAV_RW", loadWavRw) && bind("Mix_OpenAudio", openAudio) && bind("Mix_Pause", pause) &&
        bind("Mix_PauseMusic", pauseMusic) && bind("Mix_PlayChannel", playChannel) &&
        bind("Mix_PlayMusic", playMusic) && bind("Mix_QuerySpec", querySpec) &&
        bind("Mix_QuickLoad_RAW", quickLoadRaw) && bind("Mix_Quit", quit) && bind("Mix_Resume", resume) &&
        bind("Mix_ResumeMusic", resumeMusic) && bind("Mix_SetPanning", setPanning) &&
        bind("Mix_Volume", volume) && bind("Mix_VolumeMusic", volumeMusic);
    if (bound) return true;
    // All or nothing: the pointers already bound lead into the unloaded library, so the whole
    // table is reset to null, and a later load can try again.
    SDL_UnloadObject(handle);
    *this = {};
    return false;
  }
};

// Stays loaded across close and open. It has no destructor to run, so the pointers still work when
// the engine's Mixer is destroyed at program exit.
MixerLibrary mix;
}  // namespace

// Exists only while a device is open, so its methods and destructor can use mix without testing
// for null.
struct AudioEngine::Mixer {
  std::unordered_map<std::string, Mix_Chunk*> chunks;  // by path as asked
  std::unordered_map<unsigned, int> channels;          // effect id -> channel
  // Channel -> gain of the last effect played there. Entries outlive the effect, so that a volume
  // change can be applied to each channel used so far.
  std::unordered_map<int, float> channelGain;
  std::unordered_map<std::string, Mix_Music*> music;
  // Paths already complained about; shared by the missing-file and the failed-load messages, so
  // each path is logged once per Mixer.
  std::set<std::string> reported;
  std::set<std::string> aliases;  // chunk keys that share another key's chunk

  // Playback stops before the sounds are freed, and the sounds are freed before the device closes.
  // The SDL audio subsystem, which openDevice started first, goes last.
  ~Mixer() {
    mix.haltChannel(-1);
    mix.haltMusic();
    for (auto& [path, chunk] : chunks) {
      // An alias holds the same pointer as its source's entry; freeing both would free one chunk
      // twice.
      if (chunk && !aliases.count(path)) mix.freeChunk(chunk);
    }
    for (auto& [path, m] : music) {
      if (m) mix.freeMusic(m);
    }
    mix.closeAudio();
    mix.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string fullPath(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty() && reported.insert(path).second) log("AudioEngine: sound %s not found", path.c_str());
    return full;
  }

  // Loads `path` into `cache` once; a sound that does not load is kept as
  // none and said once. `kind` names it in the message ("" or "music ").
  template <class Sound, class Load>
  Sound* loadOnce(std::unordered_map<std::string, Sound*>& cache, const std::string& path, const char* kind,
                  Load load) {
    // A stored null is a hit too, so a missing or broken file is not looked for again on each
    // play.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string full = fullPath(path);
    Sound* sound = full.empty() ? nullptr : load(full.c_str());
    if (!sound && !full.empty() && reported.insert(path).second) {
      log("AudioEngine: cannot load %s%s: %s", kind, path.c_str(), Mix_GetError());
    }
    cache[path] = sound;
    return sound;
  }

  Mix_Chunk* chunk(const std::string& path) {
    return loadOnce(chunks, path, "", [](const char* file) -> Mix_Chunk* {
      // Closed here, loaded or not: the mixer leaves a file open that it cannot decode.
      SDL_RWops* source = SDL_RWFromFile(file, "rb");
      if (!source) return nullptr;
      Mix_Chunk* chunk = mix.loadWavRw(source, 0);
      SDL_RWclose(source);
      return chunk;
    });
  }

  // A copy of `path`'s effect played `pitch` times faster (and higher), by
  // linear resampling; cached per pitch step of 1/100. The effect itself when
  // the output is not 16-bit.
  Mix_Chunk* pitched(const std::string& path, float pitch) {
    Mix_Chunk* source = chunk(path);
    // Less than half a step from 1 would round to step 100 anyway, so the original serves without
    // a copy.
    if (!source || std::fabs(pitch - 1.0f) < 0.005f) return source;
    int step = static_cast<int>(std::lround(std::clamp(pitch, 0.25f, 4.0f) * 100.0f));
    // unloadEffect finds the copies by this "path#" prefix, so the two must change together. A
    // pitch of 1.5 is stored as "path#150", and a pitch of 10 is clamped to 4 and shares
    // "path#400".
    std::string key = path + "#" + std::to_string(step);
    if (auto it = chunks.find(key); it != chunks.end()) return it->second;
    int frequency = 0;
    Uint16 format = 0;
    int channelCount = 0;
    Mix_Chunk* made = nullptr;
    // Loading converts a chunk to the output's format, so the output's format and channel count
    // also describe the samples in abuf.
    if (mix.querySpec(&frequency, &format, &channelCount) != 0 && format == AUDIO_S16SYS &&
        channelCount > 0) {
      const auto* in = reinterpret_cast<const int16_t*>(source->abuf);
      // alen is in bytes and a frame holds one sample per channel: 4000 bytes of 16-bit stereo are
      // 1000 frames, which at step 200 become 500.
      size_t frames = source->alen / (sizeof(int16_t) * static_cast<size_t>(channelCount));
      double rate = step / 100.0;
      auto outFrames = static_cast<size_t>(static_cast<double>(frames) / rate);
      size_t bytes = outFrames * static_cast<size_t>(channelCount) * sizeof(int16_t);
      // SDL_malloc, because Mix_FreeChunk releases the samples with SDL_free. At least one byte is
      // asked for, so null means a failed allocation and not an empty sound.
      auto* out = static_cast<int16_t*>(SDL_malloc(std::max<size_t>(bytes, 1)));
      for (size_t f = 0; out && f < outFrames; ++f) {
        // Place in the source, in frames. At rate 1.5 output frame 1 reads at 1.5, halfway between
        // source frames 1 and 2.
        double at = static_cast<double>(f) * rate;
        auto i = static_cast<size_t>(at);
        double t = at - static_cast<double>(i);
        // The last frame has no successor and is blended with itself. With an empty source the
        // loop does not run, so frames - 1 cannot wrap.
        size_t j = std::min(i + 1, frames - 1);
        for (int c = 0; c < channelCount; ++c) {
          double a = in[i * static_cast<size_t>(channelCount) + static_cast<size_t>(c)];
          double b = in[j * static_cast<size_t>(channelCount) + static_cast<size_t>(c)];
          out[f * static_cast<size_t>(channelCount) + static_cast<size_t>(c)] =
              static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
      }
      made = out ? mix.quickLoadRaw(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes)) : nullptr;
      if (made) {
        made->allocated = 1;  // Mix_FreeChunk frees the samples too
      } else {
        SDL_free(out);
      }
    }
    // When no copy could be made, the key points at the original and is noted as an alias, so
    // later plays skip the attempt and the chunk is freed once.
    chunks[key] = made ? made : source;
    if (!made) aliases.insert(key);
    return chunks[key];
  }

  Mix_Music* track(const std::string& path) {
    return loadOnce(music, path, "music ", [](const char* file) { return mix.loadMus(file); });
  }
};

AudioEngine& AudioEngine::getInstance() {
  static AudioEngine engine;
  return engine;
}

AudioEngine::AudioEngine() = default;
// Defaulted here, where Mixer is a complete type, as deleting it through mixer_ requires.
AudioEngine::~AudioEngine() = default;

namespace {
// Undoes the subsystem start when the device does not open, so a failed try leaves no count behind
// and the caller can try again with another driver.
bool openDevice() {
  if (!mix.load()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}
}  // namespace

void AudioEngine::open(Output output) {
  // Comes before opened_ is set, since close clears it. Cached sounds are lost here, while
  // volumes, muting and the play list carry over.
  close();
  // Set even if no device opens below, so that ensureOpen does not try again on every sound.
  opened_ = true;
  if (output == Output::Silent) return;
  bool ok = openDevice();
  if (!ok && output == Output::Auto) {
    // No sound card: the dummy driver keeps timing and decoding honest.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ok = openDevice();
  }
  if (!ok) {
    // Mix_GetError is SDL_GetError under another name, so it works even when the mixer library did
    // not load.
    log("AudioEngine: no audio output (%s); playing silently", Mix_GetError());
    return;
  }
  mix.init(MIX_INIT_OGG | MIX_INIT_MP3);
  mix.allocateChannels(kChannels);
  mixer_ = std::make_unique<Mixer>();
  // The music volume or muting may have been set while there was no Mixer to receive it; effects
  // get theirs when played.
  mix.volumeMusic(mixVolume(audibleMusic()));
}

void AudioEngine::close() {
  mixer_.reset();
  opened_ = false;
  musicPlaying_ = false;
  musicPaused_ = false;
}

// Beyond close, restores the settings a new engine has. Effect ids start at 1 again, so ids from
// before must not be used.
void AudioEngine::reset() {
  close();
  effectsVolume_ = 1.0f;
  musicVolume_ = 1.0f;
  muted_ = false;
  nextId_ = 1;
  played_.clear();
}

void AudioEngine::ensureOpen() {
  if (!opened_) open(Output::Auto);
}

// Also true before the first open. A Mixer on the dummy driver does not count as silent, though
// nothing is heard.
bool AudioEngine::isSilent() const { return mixer_ == nullptr; }

void AudioEngine::preloadEffect(const std::string& path) {
  ensureOpen();
  if (mixer_) (void)mixer_->chunk(path);
}

// Removes the effect and its pitched copies, "path#150" and the like. It also forgets a failed
// load, so the next play tries the file again; the message, however, is not repeated.
void AudioEngine::unloadEffect(const std::string& path) {
  if (!mixer_) return;
  std::string pitchedPrefix = path + "#";
  for (auto it = mixer_->chunks.begin(); it != mixer_->chunks.end();) {
    if (it->first != path && it->first.rfind(pitchedPrefix, 0) != 0) {
      ++it;
      continue;
    }
    if (it->second) {
      // A channel still playing the chunk would read freed samples, so it is halted first. The
      // chunk that getChunk returns is only compared, not read.
      for (int channel = 0; channel < kChannels; ++channel) {
        if (mix.getChunk(channel) == it->second) mix.haltChannel(channel);
      }
      if (!mixer_->aliases.count(it->first)) mix.freeChunk(it->second);
    }
    // Must precede the erase from chunks, which destroys the key being read here.
    mixer_->aliases.erase(it->first);
    it = mixer_->chunks.erase(it);
  }
}

// Keeps the newest plays, at most 2 * kPlayedKept of them; a trim leaves kPlayedKept before the
// new one is added.
void AudioEngine::list(Played played) {
  // Dropped in halves, so that each entry is moved about once.
  if (played_.size() >= 2 * kPlayedKept)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kPlayedKept));
  played_.push_back(std::move(played));
}

// Answers an id for stopEffect, or 0 when the sound cannot be loaded or no channel is free. In
// silence it still answers a fresh id. The play is listed before anything can fail, so the list
// holds what was asked for and not what was heard.
unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  ensureOpen();
  list({Played::Kind::Effect, path, loop, pitch, pan, gain, audibleEffects()});
  unsigned id = nextId_++;
  if (!mixer_) return id;
  Mix_Chunk* chunk = mixer_->pitched(path, pitch);
  if (!chunk) return 0;
  int channel = mix.playChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy: the effect is dropped
  // An effect that ended keeps its id in the map until its channel is reused. If id 3 played on
  // channel 2 and id 9 now gets that channel, a late stopEffect(3) would cut off id 9 without
  // this.
  std::erase_if(mixer_->channels, [channel](const auto& entry) { return entry.second == channel; });
  mixer_->channels[id] = channel;
  mixer_->channelGain[channel] = gain;
  mix.volume(channel, mixVolume(audibleEffects() * gain));
  // Panning only lowers the far side: 0.5 gives left 128 and right 255, -1 gives left 255 and
  // right 0. At 0 both are 255, which SDL_mixer takes as no panning.
  float p = std::clamp(pan, -1.0f, 1.0f);
  auto left = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
  auto right = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
  mix.setPanning(channel, left, right);
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  if (!mixer_) return;
  auto it = mixer_->channels.find(id);
  // Covers 0, ids already stopped and ids whose channel has since gone to another effect.
  if (it == mixer_->channels.end()) return;
  mix.haltChannel(it->second);
  mixer_->channels.erase(it);
}

void AudioEngine::stopAllEffects() {
  if (!mixer_) return;
  mix.haltChannel(-1);
  mixer_->channels.clear();
}

void AudioEngine::pauseAllEffects() {
  if (mixer_) mix.pause(-1);
}

void AudioEngine::resumeAllEffects() {
  if (mixer_) mix.resume(-1);
}

// The volume is stored even in silence, for plays to come. Each channel's own gain is multiplied
// in again, so the balance between effects is kept.
void AudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!mixer_) return;
  for (const auto& [channel, gain] : mixer_->channelGain)
    mix.volume(channel, mixVolume(audibleEffects() * gain));
}

// Nothing is stopped or paused; the volumes are worked out anew and sent, so looping sounds and
// music keep their place.
void AudioEngine::setMuted(bool muted) {
  if (muted_ == muted) return;
  muted_ = muted;
  if (!mixer_) return;
  mix.volumeMusic(mixVolume(audibleMusic()));
  for (const auto& [channel, gain] : mixer_->channelGain)
    mix.volume(channel, mixVolume(audibleEffects() * gain));
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
  ensureOpen();
  if (mixer_) (void)mixer_->track(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  ensureOpen();
  list({Played::Kind::Music, path, loop, 1.0f, 0.0f, 1.0f, audibleMusic()});
  // Set before the test for a Mixer, so in silence the engine still counts the music as playing
  // and pause and resume keep their state.
  musicPlaying_ = true;
  musicPaused_ = false;
  if (!mixer_) return;
  Mix_Music* music = mixer_->track(path);
  if (!music) {
    musicPlaying_ = false;
    return;
  }
  mix.volumeMusic(mixVolume(audibleMusic()));
  // Music counts plays, so 1 is once, whereas playChannel counts extra loops and takes 0 for once;
  // -1 is endless in both.
  mix.playMusic(music, loop ? -1 : 1);
}

void AudioEngine::stopBackgroundMusic() {
  musicPlaying_ = false;
  musicPaused_ = false;
  if (mixer_) mix.haltMusic();
}

void AudioEngine::pauseBackgroundMusic() {
  // Without music playing, the paused flag must not be set.
  if (!musicPlaying_) return;
  musicPaused_ = true;
  if (mixer_) mix.pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
  if (!musicPlaying_) return;
  musicPaused_ = false;
  if (mixer_) mix.resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (mixer_) mix.volumeMusic(mixVolume(audibleMusic()));
}

}  // namespace qw
