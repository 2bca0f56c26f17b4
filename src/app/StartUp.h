#pragma once
// Application start: what runs once the platform is ready, before the first
// frame, and the check that the assets folder holds the game.

#include <string>
#include <vector>

namespace qw {
class Scene;
}

namespace quizway {

inline constexpr const char* kApplicationName = "quizway";  // names the data folder
inline constexpr const char* kWindowTitle = "Quizway";

/// The files a start cannot do without, in the order they are checked.
[[nodiscard]] const std::vector<std::string>& requiredGameFiles();
/// The first of them missing under `assetsDir`, or empty text when all are there.
[[nodiscard]] std::string firstMissingGameFile(const std::string& assetsDir);

/// "en", "tr" and "ar" as content language codes (1, 2, 0); -1 for anything else.
[[nodiscard]] int contentLanguageForCode(const std::string& code);

/// The game's start: the services, the 1/60 s frame interval, and the first
/// scene, the loading screen (none when it cannot be built).
[[nodiscard]] qw::Scene* applicationDidFinishLaunching();

}  // namespace quizway
