#pragma once
// Where the game's assets are: the installed copy beside the executable
// (prefix/bin/quizway reads prefix/share/quizway/assets), so an installed or
// packaged game runs from wherever its prefix is, or else the build's.

#include <string>

namespace quizway {

/// This process's executable, or empty text when the system does not say.
[[nodiscard]] std::string executablePath();

/// `installedRelative` taken from the folder of `executable` when it holds the
/// game's files; else `buildAssets`.
[[nodiscard]] std::string findAssetsDir(const std::string& executable, const std::string& installedRelative,
                                        const std::string& buildAssets);

}  // namespace quizway
