/*
 * Finds the assets folder from the place of the running executable, or falls back on the build's
 * folder.
 */
#include "app/InstallPaths.h"

#include <filesystem>
#include <system_error>

#include "app/StartUp.h"

namespace quizway {

std::string executablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string findAssetsDir(const std::string& executable, const std::string& installedRelative,
                          const std::string& buildAssets) {
  if (executable.empty() || installedRelative.empty()) return buildAssets;
  // "/opt/q/bin/quizway" with "../share/a" gives "/opt/q/share/a".
  const std::filesystem::path installed =
      (std::filesystem::path(executable).parent_path() / installedRelative).lexically_normal();
  // An installed folder lacking even one required file is passed over; buildAssets is answered
  // unchecked.
  if (firstMissingGameFile(installed.string()).empty()) return installed.string();
  return buildAssets;
}

}  // namespace quizway
