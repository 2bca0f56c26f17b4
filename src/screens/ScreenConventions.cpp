#include "screens/ScreenConventions.h"

#include <memory>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/TransitionFade.h"
#include "engine/ui/Button.h"
#include "levelkit/LHLevelFileCache.h"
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

namespace {

// A screen's labels are measured when it is built and drawn to pixels at
// their first draw. The build's frame draws nothing of either screen, so it
// draws them too (those its onEnter made included): otherwise the first frame
// that shows the new screen pays for them on top of drawing it all.
void pendingLabels(qw::Node* node, std::vector<qw::Label*>& labels) {
  if (auto* label = dynamic_cast<qw::Label*>(node); label && label->isRasterPending())
    labels.push_back(label);
  for (qw::Node* child : node->getChildren()) pendingLabels(child, labels);
}

void warmLabels(qw::Scene* screen) {
  std::vector<qw::Label*> labels;
  pendingLabels(screen, labels);
  for (qw::Label* label : labels) (void)label->getTexture();
}

}  // namespace

void changeScene(ScreenFactory make, const std::string& levelFile, float duration) {
  if (!make) return;
  qw::Director& director = qw::Director::getInstance();
  if (dynamic_cast<qw::TransitionFade*>(director.getRunningScene())) {
    qw::log("changeScene: a screen change is already running; this one is dropped");
    return;
  }
  if (LHLevelFileCache::getInstance().isKnownBroken(levelFile)) {
    qw::log("changeScene: %s could not be read; staying on this screen", levelFile.c_str());
    return;
  }
  qw::TransitionFade* fade = qw::TransitionFade::create(duration, std::move(make), qw::Color3B::BLACK);
  if (!fade) return;
  fade->setOnInSceneEntered(warmLabels);
  director.replaceScene(fade);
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
