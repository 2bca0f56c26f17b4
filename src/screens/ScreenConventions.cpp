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
// their first draw, which falls in the fade's second half with the rest of
// the screen's first frame; the frames before it, which show only the screen
// being left, draw them instead, a share each.
constexpr int kLabelWarmFrames = 5;  // the fade shows the new screen from its sixth frame
constexpr const char* kLabelWarmKey = "warmLabels";

void pendingLabels(qw::Node* node, std::vector<qw::Label*>& labels) {
  if (auto* label = dynamic_cast<qw::Label*>(node); label && label->isRasterPending())
    labels.push_back(label);
  for (qw::Node* child : node->getChildren()) pendingLabels(child, labels);
}

void warmLabels(qw::Scene* screen) {
  auto calls = std::make_shared<int>(0);
  screen->schedule(
      [screen, calls](float) {
        // Walked again each frame: a screen may build more in its first frames (the map's levels).
        std::vector<qw::Label*> labels;
        pendingLabels(screen, labels);
        const int framesLeft = kLabelWarmFrames - (*calls)++;
        const size_t share = framesLeft <= 1 ? labels.size() : (labels.size() + framesLeft - 1) / framesLeft;
        for (size_t i = 0; i < share; ++i) (void)labels[i]->getTexture();
        if (framesLeft <= 1) screen->unschedule(kLabelWarmKey);
      },
      0.0f, kLabelWarmKey);
}

}  // namespace

void changeScene(qw::Scene* next, float duration) {
  if (!next) return;
  qw::Director& director = qw::Director::getInstance();
  if (dynamic_cast<qw::TransitionFade*>(director.getRunningScene())) {
    qw::log("changeScene: a screen change is already running; this one is dropped");
    return;
  }
  director.replaceSceneWithFade(next, duration, qw::Color3B::BLACK);
  if (duration > 0.0f) warmLabels(next);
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
