#pragma once
// Stand-ins for the tutorial panel, the shake and the heart clock until they
// land; removed then.

#include <functional>

#include "engine/Actions.h"
#include "levelkit/LHScene.h"

namespace quizway {
struct HeartsTimer {
  static void saveCurrentTime() {}
};
}  // namespace quizway

struct MessageTut {
  static void open(LHScene*, std::function<void()> confirm) {
    if (confirm) confirm();
  }
};
struct Shake {
  static qw::FiniteTimeAction* actionWithDuration(float duration, float, float) {
    return qw::DelayTime::create(duration);
  }
};
