#include "screens/MapScene.h"

#include "screens/ScreenConventions.h"
#include "services/SDKShared.h"

namespace quizway {

MapScene* MapScene::createScene() { return createScreen<MapScene>(kLevelFile); }

bool MapScene::initWithContentOfFile(const std::string& fileName) {
  if (!LHScene::initWithContentOfFile(fileName)) return false;
  SDKShared::getInstance()->logScreen(kScreenName);
  return true;
}

}  // namespace quizway
