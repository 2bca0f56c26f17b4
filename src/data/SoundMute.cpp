/*
 * Changes to the mute go to the audio engine first and then the store, while start-up only reads
 * the store and writes nothing back.
 */
#include "data/SoundMute.h"

#include "data/ProgressKeys.h"
#include "engine/AudioEngine.h"
#include "engine/SettingsStore.h"

namespace quizway {

void setSoundMuted(qw::AudioEngine& audio, qw::SettingsStore& store, bool muted) {
  if (audio.isMuted() == muted) return;
  audio.setMuted(muted);
  store.setBoolForKey(progress::kMuted, muted);
}

void applyStoredMute(qw::AudioEngine& audio, qw::SettingsStore& store) {
  audio.setMuted(store.getBoolForKey(progress::kMuted));
}

}  // namespace quizway
