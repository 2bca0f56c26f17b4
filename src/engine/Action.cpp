/*
 * Tracks an action's target and turns frame times into progress for update(). Starting resets the
 * progress, so a stopped action can run again.
 */
#include "engine/Action.h"

#include <algorithm>

namespace qw {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // seconds; absorbs float rounding of 1/60 s frames
}

void Action::startWithTarget(Node* target) {
  originalTarget_ = target;
  target_ = target;
}

// ActionManager::addAction asserts a null target, so clearing it permits another run.
void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(0.0f, duration);
  elapsed_ = 0.0;
  started_ = false;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0.0;
  started_ = false;
}

void ActionInterval::step(float dt) {
  started_ = true;
  elapsed_ += dt;
  if (duration_ <= 0.0f) {
    update(1.0f);
    return;
  }
  // Uses the same tolerance as isDone(), so the step that finishes the action also delivers
  // exactly 1.
  double t = elapsed_ + kTimeEpsilon >= duration_ ? 1.0 : elapsed_ / duration_;
  update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

bool ActionInterval::isDone() const { return started_ && elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float dt) {
  (void)dt;
  done_ = true;
  update(1.0f);
}

}  // namespace qw
