#include "app/PlayStart.h"

#include <string>

#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "screens/GameScene.h"
#include "screens/MapScene.h"
#include "screens/ScreenConventions.h"
#include "screens/ShellPending.h"
#include "services/SDKShared.h"

namespace quizway {

qw::Scene* makePlayStartScene(int level) {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  SDKShared::getInstance()->initSDKS();
  progress::seedFirstRun(store);
  for (int sheet = 1; sheet <= 7; ++sheet) {
    qw::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Published/iphone6/SpriteSheet" +
                                                                std::to_string(sheet) + ".plist");
  }
  DataShared& data = DataShared::getInstance();
  const std::string device = qw::Device::getLanguageCode();
  // Arabic content is reachable only from the command line.
  data.language = device == "ar"
                      ? DataShared::kArabic
                      : DataShared::chooseStartLanguage(store.getIntegerForKey(progress::kLanguage), device);
  data.loadData();
  data.currentLevel = level;

  qw::Scene* first = qw::Scene::create();
  first->runAction(qw::CallFunc::create([] { changeScene(GameScene::createScene()); }));
  return first;
}

}  // namespace quizway
