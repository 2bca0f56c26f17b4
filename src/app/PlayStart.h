#pragma once
// `--play N`: level N straight after the loading screen's loads, without its
// splash, entered the way the map's level button enters it.

namespace qw {
class Scene;
}

namespace quizway {

/// Does the loading screen's work (store seeding, sheets, content), then
/// answers the scene to run first; the game scene of `level` follows through
/// the usual fade.
[[nodiscard]] qw::Scene* makePlayStartScene(int level);

}  // namespace quizway
