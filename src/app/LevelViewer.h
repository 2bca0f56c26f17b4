#pragma once
// The level viewer behind `quizway --level FILE`: any level file opened as a
// scene, with its assets and sprite sheets found beside it.

#include <string>

#include "levelkit/LHScene.h"

namespace quizway {

// The folder a level's resource paths start from, and the level's name from
// there: for a file inside a "Published" folder, the folder above the nearest
// one ("/x/assets/Published/Map.lhplist" gives "/x/assets/" and
// "Published/Map.lhplist"); otherwise the file's own folder and its name.
struct LevelLocation {
  std::string resourceRoot;  // absolute, ends with "/"
  std::string levelName;     // relative to resourceRoot
};
[[nodiscard]] LevelLocation locateLevel(const std::string& path);

// Adds the level's resource root in front of the search paths and loads the
// level. On failure the kit has logged its message; `error` says which file
// failed and the answer is null. The scene is shared (autoreleased).
[[nodiscard]] LHScene* makeLevelViewerScene(const std::string& path, std::string& error);

}  // namespace quizway
