#include "screens/ScreenConventions.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/TransitionFade.h"
#include "engine/ui/Button.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHSprite.h"

namespace quizway {

bool setSoundsButton(qw::ui::TouchEventType type) {
  switch (type) {
    case qw::ui::TouchEventType::Began:
      playEffect(kPressOnSound);
      return false;
    case qw::ui::TouchEventType::Ended:
      playEffect(kPressOffSound);
      return true;
    case qw::ui::TouchEventType::Moved:
    case qw::ui::TouchEventType::Canceled:
      return false;
  }
  return false;
}

void playEffect(const std::string& path) {
  qw::AudioEngine::getInstance().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void changeScene(qw::Scene* next, float duration) {
  if (!next) return;
  qw::Director& director = qw::Director::getInstance();
  if (dynamic_cast<qw::TransitionFade*>(director.getRunningScene())) {
    qw::log("changeScene: a screen change is already running; this one is dropped");
    return;
  }
  director.replaceSceneWithFade(next, duration, qw::Color3B::BLACK);
}

void registerBackKey(qw::Node* screen, std::function<void()> onBack) {
  if (!screen) return;
  qw::EventListenerKeyboard* listener = qw::EventListenerKeyboard::create();
  listener->onKeyReleased = [onBack = std::move(onBack)](qw::KeyCode key) {
    if (key == qw::KeyCode::Home) {
      qw::log("%s", kHomeKeyLogLine);
      return;
    }
    // Only the back key: Enter, Space, the arrows and letters have jobs of their own.
    if (key == qw::KeyCode::Back && onBack) onBack();
  };
  qw::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
}

void removeScreenListeners(qw::Node* screen) {
  if (screen) qw::Director::getInstance().getEventDispatcher()->removeEventListenersForTarget(screen, false);
}

qw::Node* findLevelNode(const qw::Node* parent, const std::string& name) {
  const LHNodeProtocol* protocol = parent ? LHGetNodeProtocol(parent) : nullptr;
  return protocol ? protocol->getChildNodeWithName(name) : nullptr;
}

qw::ui::Button* makeLevelButton(qw::Node* parent, const std::string& name) {
  auto* sprite = dynamic_cast<LHSprite*>(findLevelNode(parent, name));
  qw::ui::Button* button = sprite ? sprite->convertToButton() : nullptr;
  if (button) button->setName(name);
  return button;
}

}  // namespace quizway
