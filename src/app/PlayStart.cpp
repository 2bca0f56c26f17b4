#include "app/PlayStart.h"

#include "app/StartUp.h"
#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/SettingsStore.h"
#include "screens/GameScene.h"
#include "screens/Loading.h"
#include "screens/ScreenConventions.h"

namespace quizway {

namespace {
constexpr int kLaterSheets[] = {2, 4, 5, 6, 7};  // the sheets the loading screen adds when it hands over
}

qw::Scene* makePlayStartScene(int level) {
  // The loading screen seeds the store, preloads and loads the content while
  // it is built; only its splash wait is skipped.
  auto* loading = dynamic_cast<Loading*>(applicationDidFinishLaunching());
  if (!loading) return nullptr;
  loading->stopAllActions();
  loading->runAction(qw::CallFunc::create([loading, level] {
    qw::SettingsStore& store = *qw::SettingsStore::getInstance();
    store.setBoolForKey(progress::kAdsLaunched, true);
    store.flush();
    for (int sheet : kLaterSheets) Loading::addSpriteSheet(sheet, loading->getCurrentDeviceSuffix());
    qw::AudioEngine::getInstance().playBackgroundMusic(Loading::kMusic, true);
    DataShared::getInstance().currentLevel = level;
    changeScene(&GameScene::createScene, GameScene::levelFileForCurrentLevel());
  }));
  return loading;
}

}  // namespace quizway
