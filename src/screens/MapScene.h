#pragma once
// The world map: the screen the game starts into after the loading screen.

#include <string>

#include "levelkit/LHScene.h"

namespace quizway {

class MapScene : public LHScene {
 public:
  static constexpr const char* kLevelFile = "Published/Map.lhplist";
  static constexpr const char* kScreenName = "Map";

  /// The map built from its level file, or none when the file is missing or broken.
  [[nodiscard]] static MapScene* createScene();
  bool initWithContentOfFile(const std::string& fileName) override;

  MapScene() = default;
};

}  // namespace quizway
