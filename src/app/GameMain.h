#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qw {
class Scene;
}

namespace quizway {

/// Builds the first scene once the engine is ready (window or headless,
/// search paths, data folder, seed and language set). Null falls back to an
/// empty scene.
using FirstSceneBuilder = std::function<qw::Scene*()>;

/// The game's start-up hooks in here; without one the first scene is empty
/// (or the engine demo with --demo).
void setFirstSceneBuilder(FirstSceneBuilder builder);

/// The whole program: parses the command line, prepares the engine and runs
/// the frame loop. Answers the process exit code.
int runGame(const std::vector<std::string>& args, const std::string& defaultAssetsDir);

}  // namespace quizway
