#pragma once
// Stand-ins for the shared screen conventions until they land; removed then.

#include <functional>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include "levelkit/LHScene.h"

namespace quizway {
inline bool setSoundsButton(qw::ui::TouchEventType type) {
  if (type == qw::ui::TouchEventType::Began) {
    qw::AudioEngine::getInstance().playEffect("sounds/pressOn.wav");
    return false;
  }
  if (type == qw::ui::TouchEventType::Ended) {
    qw::AudioEngine::getInstance().playEffect("sounds/pressOff.wav");
    return true;
  }
  return false;
}
inline void changeScene(qw::Scene* next, float duration = 0.2f) {
  if (next) qw::Director::getInstance().replaceSceneWithFade(next, duration);
}
inline void addBackKeyListener(qw::Node*, std::function<void()>) {}
inline void removeScreenListeners(qw::Node*) {}
struct HeartsTimer {
  static void saveCurrentTime() {}
};
}  // namespace quizway

struct MapScene {
  static qw::Scene* createScene() { return nullptr; }
};
struct MessageTut {
  static void open(LHScene*, std::function<void()> confirm) {
    if (confirm) confirm();
  }
};
#include "engine/Actions.h"
struct Shake {
  static qw::FiniteTimeAction* actionWithDuration(float duration, float, float) {
    return qw::DelayTime::create(duration);
  }
};
