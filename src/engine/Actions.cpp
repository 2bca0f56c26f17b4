/*
 * Builds the actions that change a node's position, scale, skew, rotation, opacity, colour or
 * visibility, and those that run other actions. A create call hands its arguments to init, which
 * stores them; startWithTarget then reads the node's present values, and update(t) writes the
 * value for t, the part of the duration gone by. Tweens work from the stored start each time, so
 * rounding errors do not pile up. Composites hold their children by RefPtr and call
 * startWithTarget, update and stop on them in that order, while easings bend t on the way.
 * RepeatForever steps its child with frame time instead.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "engine/Node.h"

namespace qw {

namespace {
// Slack for comparing a point in time with the end of a child or a round: t is a float, so t times
// the duration can land a hair below an end that has in fact been reached.
constexpr double kTimeEpsilon = 1e-6;  // seconds

// The arguments must fit T's init. A class without an init of its own, such as ScaleBy, uses the
// inherited one.
template <class T, class... Args>
T* make(Args&&... args) {
  return createAutoreleased<T>(std::forward<Args>(args)...);
}

// The bytes are promoted to int, so to - from may be negative and a fade downwards works. The
// clamp matters when an easing pushes t past 1: from 0 to 255 at t = 1.08 gives 275, which the
// cast alone would wrap to 19.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
  return static_cast<uint8_t>(std::clamp(std::lround(from + (to - from) * t), 0L, 255L));
}
}  // namespace

// --- move ---------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) { return make<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
  end_ = position;
  return initWithDuration(duration);
}

// The change is worked out here and not in init, because the node's position is known only when
// the action starts; a second run starts from wherever the node is then.
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  delta_ = end_ - start_;
}

void MoveTo::update(float t) {
  if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return make<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
  by_ = delta;
  return initWithDuration(duration);
}

// Goes straight to ActionInterval, since MoveTo's version would derive delta_ from end_. by_ is
// left untouched, so each run adds it again: from x = 10 with by_ 5, the first run ends at 15 and
// the next at 20. MoveTo::update does the rest.
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  delta_ = by_;
  end_ = start_ + by_;
}

// --- pairs: scale and skew ----------------------------------------------------

bool PairTween::init(float duration, float x, float y) {
  givenX_ = x;
  givenY_ = y;
  return initWithDuration(duration);
}

// The subclass decides what is read and what the given pair means, through read and change. From a
// scale of 2 with 3 given, ScaleTo changes by 1 and ends at 3, while ScaleBy changes by 2 * 3 - 2
// = 4 and ends at 6.
void PairTween::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  std::tie(startX_, startY_) = read(*target);
  deltaX_ = change(startX_, givenX_);
  deltaY_ = change(startY_, givenY_);
}

void PairTween::update(float t) {
  if (target_) write(*target_, startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return make<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  return make<ScaleTo>(duration, scaleX, scaleY);
}

std::pair<float, float> ScaleTo::read(const Node& target) const {
  return {target.getScaleX(), target.getScaleY()};
}
void ScaleTo::write(Node& target, float x, float y) const { target.setScale(x, y); }

ScaleBy* ScaleBy::create(float duration, float scale) { return make<ScaleBy>(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
  return make<ScaleBy>(duration, scaleX, scaleY);
}

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
  return make<SkewTo>(duration, skewX, skewY);
}

std::pair<float, float> SkewTo::read(const Node& target) const {
  return {target.getSkewX(), target.getSkewY()};
}
void SkewTo::write(Node& target, float x, float y) const {
  target.setSkewX(x);
  target.setSkewY(y);
}

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
  return make<SkewBy>(duration, deltaSkewX, deltaSkewY);
}

// --- rotate -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return make<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
  end_ = degrees;
  return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // fmod drops whole turns and keeps the sign, so a node at 730 starts from 10. From 350 to 10 the
  // change is -340, which becomes +20: the node turns forward and ends at 370, the same heading as
  // 10.
  start_ = std::fmod(target->getRotation(), 360.0f);
  delta_ = end_ - start_;
  if (delta_ > 180.0f) delta_ -= 360.0f;
  if (delta_ < -180.0f) delta_ += 360.0f;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
  return make<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
  delta_ = deltaDegrees;
  return initWithDuration(duration);
}

// Unlike RotateTo, neither the start nor the change is reduced by whole turns, so a change of 720
// really spins the node twice.
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- fade and tint --------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

// Only the end value is fixed: the fade runs from the opacity the node has at the start, so a node
// already at 255 shows no change. Call setOpacity(0) first for a full fade.
FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  action->init(duration, 255);
  return autoreleased(action);
}

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  action->init(duration, 0);
  return autoreleased(action);
}

TintTo* TintTo::create(float duration, const Color3B& color) { return make<TintTo>(duration, color); }

bool TintTo::init(float duration, const Color3B& color) {
  to_ = color;
  return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(float t) {
  if (target_) {
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
  }
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  return make<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
  deltaR_ = deltaRed;
  deltaG_ = deltaGreen;
  deltaB_ = deltaBlue;
  return initWithDuration(duration);
}

// The start is widened to int16_t, so that the sum with a negative or large change is formed
// before it is clamped.
void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  Color3B c = target->getColor();
  fromR_ = c.r;
  fromG_ = c.g;
  fromB_ = c.b;
}

void TintBy::update(float t) {
  if (!target_) return;
  // Clamps what is written, not the running value: from 200 with a change of 100, the channel is
  // 250 at t = 0.5 and stays at 255 from t = 0.55 on.
  auto channel = [t](int16_t from, int16_t delta) {
    return static_cast<uint8_t>(std::clamp(std::lround(from + delta * t), 0L, 255L));
  };
  target_->setColor({channel(fromR_, deltaR_), channel(fromG_, deltaG_), channel(fromB_, deltaB_)});
}

// --- delay and instants -------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }

CallFunc* CallFunc::create(std::function<void()> function) { return make<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function) {
  function_ = std::move(function);
  return true;
}

// Runs the function on every update, whatever t is. An empty std::function is skipped, as calling
// it would throw std::bad_function_call.
void CallFunc::update(float t) {
  (void)t;
  if (function_) function_();
}

Show* Show::create() { return make<Show>(); }
void Show::update(float t) {
  (void)t;
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float t) {
  (void)t;
  if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() { return make<RemoveSelf>(); }
// Should the cleanup stop this node's actions, target_ may be cleared while a composite is still
// in its loop; Sequence, Spawn and Repeat therefore look at target_ again on each round.
void RemoveSelf::update(float t) {
  (void)t;
  if (target_) target_->removeFromParentAndCleanup(true);
}

// --- sequence -----------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return make<Sequence>(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return make<Sequence>(actions); }

// Null entries are skipped, so actions_ and ends_ stay the same length and index i means the same
// child in both. Durations of 1, 2 and 0.5 give ends of 1, 3 and 3.5. An empty list makes a
// sequence of zero length.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  double total = 0.0;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    actions_.emplace_back(action);
    total += action->getDuration();
    ends_.push_back(total);
  }
  return initWithDuration(static_cast<float>(total));
}

// Children are not started here but when their turn comes, so each one reads the node as its
// predecessor left it.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

// Only the current child can be running; earlier ones were stopped as they finished and later ones
// have not been started.
void Sequence::stop() {
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  ActionInterval::stop();
}

// Finishes every child whose end has passed, then gives the current one its share. With children
// of 1 and 2 seconds and t = 0.5, now is 1.5: the first gets update(1) and stop, the second starts
// and gets (1.5 - 1) / 2 = 0.25. current_ only moves forward, so a t that falls back does not
// replay a finished child.
void Sequence::update(float t) {
  double now = static_cast<double>(t) * getDuration();
  // Takes the end from the same double sums as the children's ends, so the float duration cannot
  // round below the last one and leave a child unfinished.
  if (t >= 1.0f) now = ends_.empty() ? 0.0 : ends_.back();
  while (current_ < actions_.size() && target_) {
    FiniteTimeAction* child = actions_[current_].get();
    if (!currentStarted_) {
      child->startWithTarget(target_);
      currentStarted_ = true;
    }
    double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
    double end = ends_[current_];
    // A child of zero length passes this test as soon as its turn comes, so several instants in a
    // row run in one update.
    if (now + kTimeEpsilon >= end) {
      child->update(1.0f);
      child->stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    double span = end - start;
    child->update(static_cast<float>(span > 0.0 ? (now - start) / span : 1.0));
    break;
  }
}

// --- spawn --------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return make<Spawn>(std::vector<FiniteTimeAction*>(actions));
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0.0f;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    actions_.emplace_back(action);
    longest = std::max(longest, action->getDuration());
  }
  return initWithDuration(longest);
}

// finished_ is sized before any child starts, because stop and update index it alongside actions_.
void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  for (auto& action : actions_) action->startWithTarget(target);
}

// Needs finished_ as set by startWithTarget. Children that ended early were stopped in update and
// are not stopped twice.
void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) actions_[i]->stop();
  }
  ActionInterval::stop();
}

// Each child runs on its own clock: with children of 1 and 4 seconds, t = 0.5 is 2 seconds in, so
// the short one is finished and the long one gets 2 / 4. At t = 1 all that remain are finished.
void Spawn::update(float t) {
  double now = static_cast<double>(t) * getDuration();
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    double d = actions_[i]->getDuration();
    if (t >= 1.0f || now + kTimeEpsilon >= d) {
      actions_[i]->update(1.0f);
      actions_[i]->stop();
      finished_[i] = true;
    } else {
      actions_[i]->update(static_cast<float>(now / d));
    }
  }
}

// --- repeat -------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return make<Repeat>(action, times); }

// Refuses a null action or zero rounds, so the other methods use inner_ without a test.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action || times == 0) return false;
  inner_ = action;
  times_ = times;
  return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_ = 0;
  inner_->startWithTarget(target);
}

// While rounds remain the inner action is started, as startWithTarget and update see to; after the
// last round update has already stopped it.
void Repeat::stop() {
  if (done_ < times_) inner_->stop();
  ActionInterval::stop();
}

// For an action of 2 seconds run 3 times, t = 0.5 gives now = 3: round one is finished, the next
// is started, and it gets (3 - 2) / 2 = 0.5. A frame that spans several rounds completes each with
// update(1). An action of zero length does all its rounds in the first update.
void Repeat::update(float t) {
  double span = inner_->getDuration();
  double now = static_cast<double>(t) * getDuration();
  while (done_ < times_ && target_ && (t >= 1.0f || now + kTimeEpsilon >= (done_ + 1) * span)) {
    inner_->update(1.0f);
    inner_->stop();
    ++done_;
    if (done_ < times_) inner_->startWithTarget(target_);
    if (t >= 1.0f && done_ >= times_) return;
  }
  if (done_ < times_ && span > 0.0) inner_->update(static_cast<float>((now - done_ * span) / span));
}

// --- repeat forever ---------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return make<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
  if (!action) return false;
  inner_ = action;
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  inner_->stop();
  Action::stop();
}

// The child keeps its own elapsed time, so it is stepped and not updated. target_ is tested after
// the step because a callback inside may have stopped this action; restarting the child then would
// revive it.
void RepeatForever::step(float dt) {
  Node* target = target_;
  inner_->step(dt);
  if (!inner_->isDone() || !target_) return;
  // Taken while the child still holds the finished round's time: 1.016 seconds elapsed in a round
  // of 1 second leaves 0.016 for the next.
  double overflow = inner_->getElapsed() - inner_->getDuration();
  inner_->stop();
  inner_->startWithTarget(target);
  // Carry the rest of the frame into the next round so long runs keep time;
  // a zero-length round waits for the next frame instead of spinning here.
  if (inner_->getDuration() > 0.0f && overflow > kTimeEpsilon) inner_->step(static_cast<float>(overflow));
}

// --- easing ------------------------------------------------------------------------

namespace easing {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float elasticOut(float t, float period) {
  // Pins both ends: near t = 1 the decaying wave is still about 0.001 in size, so the formula
  // alone need not land on 1.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  float s = period / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kPi * 2.0f / period) + 1.0f;
}

// Starts by going backwards: the value is about -0.088 at t = 0.5 and lowest, about -0.1, near t =
// 0.42. Tweens under it briefly move away from their end.
float backIn(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }

float backOut(float t) {
  t -= 1.0f;
  return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float backInOut(float t) {
  constexpr float overshoot = kBackOvershoot * 1.525f;
  t *= 2.0f;
  if (t < 1.0f) return (t * t * ((overshoot + 1.0f) * t - overshoot)) / 2.0f;
  t -= 2.0f;
  return (t * t * ((overshoot + 1.0f) * t + overshoot)) / 2.0f + 1.0f;
}

float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float sineOut(float t) { return std::sin(t * kPi / 2.0f); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }
}  // namespace easing

// Takes over the inner action's duration, so an easing changes the pace but not the length.
bool ActionEase::init(ActionInterval* action) {
  if (!action) return false;
  inner_ = action;
  return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

// Bypasses the inner action's step, so its own elapsed time plays no part. The eased value may lie
// outside [0, 1].
void ActionEase::update(float t) { inner_->update(ease(t)); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
  return make<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
  // elasticOut divides by the period, so zero, negative and NaN values fall back to 0.3.
  period_ = period > 0.0f ? period : 0.3f;
  return ActionEase::init(action);
}

float EaseElasticOut::ease(float t) const { return easing::elasticOut(t, period_); }

// Supplies the two members that QW_DECLARE_EASE declares in the header; the curve must be the name
// of a function in namespace easing. A new easing needs a line in both lists.
#define QW_DEFINE_EASE(Name, curve)                                                       \
  Name* Name::create(ActionInterval* action) { return createAutoreleased<Name>(action); } \
  float Name::ease(float t) const { return easing::curve(t); }

QW_DEFINE_EASE(EaseBackIn, backIn)
QW_DEFINE_EASE(EaseBackOut, backOut)
QW_DEFINE_EASE(EaseBackInOut, backInOut)
QW_DEFINE_EASE(EaseSineIn, sineIn)
QW_DEFINE_EASE(EaseSineOut, sineOut)
QW_DEFINE_EASE(EaseSineInOut, sineInOut)
#undef QW_DEFINE_EASE

}  // namespace qw
