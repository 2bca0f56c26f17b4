#include "screens/PlayKeys.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ui/Button.h"
#include "panels/OverlayPanel.h"
#include "panels/PauseOverlay.h"
#include "screens/GameScene.h"

namespace quizway {

PlayKeys* PlayKeys::attach(GameScene* game) {
  if (!game || game->getChildByName(kName)) return nullptr;
  auto* keys = new PlayKeys();
  keys->init();
  keys->autorelease();
  keys->setName(kName);
  keys->game_ = game;
  game->addChild(keys);

  // On this node, not the scene: a pause stops the scene's listeners but
  // must leave the key that ends it awake.
  qw::EventDispatcher* dispatcher = qw::Director::getInstance().getEventDispatcher();
  qw::EventListenerKeyboard* listener = qw::EventListenerKeyboard::create();
  listener->onKeyPressed = [keys](qw::KeyCode key) { keys->onKey(key, true); };
  listener->onKeyReleased = [keys](qw::KeyCode key) { keys->onKey(key, false); };
  dispatcher->addEventListenerWithSceneGraphPriority(listener, keys);
  qw::EventListenerFocus* focus = qw::EventListenerFocus::create();
  focus->onFocusChanged = [keys](bool focused) { keys->onFocus(focused); };
  dispatcher->addEventListenerWithSceneGraphPriority(focus, keys);
  return keys;
}

const char* PlayKeys::buttonFor(qw::KeyCode key) {
  switch (key) {
    case qw::KeyCode::Left:
    case qw::KeyCode::F:
      return "Wrong";
    case qw::KeyCode::Right:
    case qw::KeyCode::J:
      return "Right";
    case qw::KeyCode::Up:
      return "Skip";
    case qw::KeyCode::Down:
      return "Freez";
    case qw::KeyCode::Back:
      return "Back";
    default:
      return nullptr;
  }
}

void PlayKeys::onKey(qw::KeyCode key, bool pressed) {
  GameScene* game = game_.get();
  if (!game) return;
  if (key == qw::KeyCode::Space) {
    if (pressed) togglePause();
    return;
  }
  if (!pressed) {
    // The release finishes the press it belongs to, even if a panel opened
    // meanwhile: a finger lifted off a button does the same.
    auto it = held_.find(key);
    if (it == held_.end()) return;
    qw::RefPtr<qw::ui::Button> button(it->second.get());
    held_.erase(it);
    if (button) button->pressFromKey(false);
    return;
  }
  const char* name = buttonFor(key);
  if (!name || PauseOverlay::isPaused(game) || OverlayPanel::isShownOver(game)) return;
  qw::ui::Button* button = game->getButton(name);
  if (button && button->pressFromKey(true)) held_[key] = button;
}

void PlayKeys::onFocus(bool focused) {
  GameScene* game = game_.get();
  if (focused || !game || game->isGameEnded()) return;
  letGo();
  PauseOverlay::pause(game, this);
}

void PlayKeys::togglePause() {
  GameScene* game = game_.get();
  if (!game) return;
  if (PauseOverlay::resume(game)) return;
  if (game->isGameEnded()) return;
  letGo();
  PauseOverlay::pause(game, this);
}

void PlayKeys::letGo() {
  // Keys held into a pause are let go without acting.
  for (auto& [key, button] : held_) {
    if (qw::ui::Button* b = button.get()) b->setHighlighted(false);
  }
  held_.clear();
}

}  // namespace quizway
