/*
 * Splits a level file's path into a resource root and a name relative to it, then adds the root to
 * the search paths and loads the level by that name.
 */
#include "app/LevelViewer.h"

#include <filesystem>
#include <system_error>

#include "engine/FileUtils.h"

namespace quizway {

namespace {
constexpr const char* kPublishedFolder = "Published";
}

LevelLocation locateLevel(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path file = fs::absolute(fs::path(path), error);
  // The path as given serves when no absolute one can be formed.
  if (error) file = fs::path(path);
  file = file.lexically_normal();

  // Stays the file's own folder unless the walk upwards meets the published folder; the nearest
  // one ends the walk.
  fs::path root = file.parent_path();
  for (fs::path folder = file.parent_path(); !folder.empty() && folder != folder.root_path();
       folder = folder.parent_path()) {
    if (folder.filename() == kPublishedFolder) {
      root = folder.parent_path();
      break;
    }
  }
  LevelLocation location;
  location.resourceRoot = root.string();
  // A root of "/" already ends with a slash and gets no second one.
  if (location.resourceRoot.empty() || location.resourceRoot.back() != '/') location.resourceRoot += '/';
  location.levelName = file.lexically_relative(root).string();
  return location;
}

LHScene* makeLevelViewerScene(const std::string& path, std::string& error) {
  const LevelLocation location = locateLevel(path);
  qw::FileUtils::getInstance()->addSearchPath(location.resourceRoot, true);
  LHScene* scene = LHScene::createWithContentOfFile(location.levelName);
  if (!scene) {
    error = "the level " + path + " could not be loaded (as " + location.levelName + " under " +
            location.resourceRoot + ")";
  }
  return scene;
}

}  // namespace quizway
