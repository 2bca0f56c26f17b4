/*
 * Makes a node jitter: starting the action records the node's position, each step jumps to a
 * random point around it, and stopping puts the node back.
 */
#include "panels/Shake.h"

#include <cmath>
#include <cstdlib>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace quizway {

// lrand48 gives 0 to 2^31 - 1, so the fraction runs from 0 to 1, an end that rounding to float can
// reach. With -5, 5 and a fraction of 0.25 the result is 10 * 0.25 - 5 = -2.5.
float fgRangeRand(float min, float max) {
  const float fraction = static_cast<float>(::lrand48()) / 2147483648.0f;
  return (max - min) * fraction + min;
}

Shake* Shake::actionWithDuration(float duration, float strength) {
  return actionWithDuration(duration, strength, strength);
}

Shake* Shake::actionWithDuration(float duration, float strengthX, float strengthY) {
  return qw::createAutoreleasedWith<Shake>(
      [&](Shake& shake) { return shake.initWithDuration(duration, strengthX, strengthY); });
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
  if (!std::isfinite(duration) || !std::isfinite(strengthX) || !std::isfinite(strengthY)) return false;
  if (!qw::ActionInterval::initWithDuration(duration)) return false;
  strengthX_ = strengthX;
  strengthY_ = strengthY;
  givenDuration_ = duration;
  return true;
}

void Shake::startWithTarget(qw::Node* target) {
  qw::ActionInterval::startWithTarget(target);
  initialX_ = target->getPositionX();
  initialY_ = target->getPositionY();
}

void Shake::update(float time) {
  (void)time;  // every step jumps, whatever the elapsed share
  // Offsets are taken from the recorded position, not the current one, so the jumps do not add up
  // to a drift.
  const float x = fgRangeRand(initialX_ - strengthX_, initialX_ + strengthX_);
  const float y = fgRangeRand(initialY_ - strengthY_, initialY_ + strengthY_);
  getTarget()->setPosition(x, y);
}

void Shake::stop() {
  // Comes before the base class stops, while the target can still be asked for.
  if (qw::Node* target = getTarget()) target->setPosition(initialX_, initialY_);
  qw::ActionInterval::stop();
}

Shake* Shake::clone() const { return actionWithDuration(givenDuration_, strengthX_, strengthY_); }

Shake* Shake::reverse() const { return clone(); }

}  // namespace quizway
