#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qw {
class Scene;
}

namespace quizway {

/// The whole program: parses the command line, prepares the engine and runs
/// the frame loop. Answers the process exit code.
int runGame(const std::vector<std::string>& args, const std::string& defaultAssetsDir);

}  // namespace quizway
