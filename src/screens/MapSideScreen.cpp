/*
 * Registers the back key on entry and removes it on exit; the listener calls virtual goBack(), so
 * Report's override redirects it.
 */
#include "screens/MapSideScreen.h"

#include "screens/MapScene.h"
#include "screens/ScreenConventions.h"

namespace quizway {

void MapSideScreen::onEnter() {
  LHScene::onEnter();
  registerBackKey(this, [this] { goBack(); });
}

void MapSideScreen::goBack() { changeScene(&MapScene::createScene, MapScene::kLevelFile); }

void MapSideScreen::onExit() {
  removeScreenListeners(this);
  LHScene::onExit();
}

}  // namespace quizway
