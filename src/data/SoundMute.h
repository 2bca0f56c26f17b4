#pragma once
// The desktop's mute: music and effects silenced together without moving
// either volume, and the choice kept in the store so the next run starts the
// same way. The M key toggles it; a volume moved by hand ends it.

namespace qw {
class AudioEngine;
class SettingsStore;
}  // namespace qw

namespace quizway {

/// Mutes or unmutes `audio` and keeps the choice in `store`. Nothing is
/// written when `audio` is already so, so ending a mute that was never on
/// leaves the store as the player left it.
void setSoundMuted(qw::AudioEngine& audio, qw::SettingsStore& store, bool muted);

/// The mute kept in `store`, applied to `audio` (at start-up).
void applyStoredMute(qw::AudioEngine& audio, qw::SettingsStore& store);

}  // namespace quizway
