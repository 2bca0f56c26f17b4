#pragma once
// The interval and instant actions: move, scale, rotate, fade, tint, skew (to
// and by), delay, call, sequence, spawn, repeat, repeat for ever, and easings.
// Every creator answers an autoreleased action.

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace qw {

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_;
  Vec2 end_;
  Vec2 delta_;
};

class MoveBy : public MoveTo {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;

 private:
  Vec2 by_;
};

/// Base of the actions that carry a pair of the target's values (its x and y
/// scale, its x and y skew) from where they stand at the start.
class PairTween : public ActionInterval {
 public:
  /// `x`, `y`: the end for a "to" action, what it applies for a "by" action.
  bool init(float duration, float x, float y);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  [[nodiscard]] virtual std::pair<float, float> read(const Node& target) const = 0;
  virtual void write(Node& target, float x, float y) const = 0;
  /// The change over the whole action of one value; "to" goes to `given`.
  [[nodiscard]] virtual float change(float start, float given) const { return given - start; }

 private:
  float givenX_ = 0, givenY_ = 0, startX_ = 0, startY_ = 0, deltaX_ = 0, deltaY_ = 0;
};

class ScaleTo : public PairTween {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);

 protected:
  [[nodiscard]] std::pair<float, float> read(const Node& target) const override;
  void write(Node& target, float x, float y) const override;
};

/// Multiplies the target's scale by the factors.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);

 protected:
  [[nodiscard]] float change(float start, float factor) const override { return start * factor - start; }
};

class RotateTo : public ActionInterval {
 public:
  /// Turns the short way round to `degrees`.
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float end_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaDegrees);
  bool init(float duration, float deltaDegrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float start_ = 0, delta_ = 0;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t from_ = 255;
  uint8_t to_ = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, const Color3B& color);
  bool init(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Color3B from_;
  Color3B to_;
};

class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
  int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};

class SkewTo : public PairTween {
 public:
  static SkewTo* create(float duration, float skewX, float skewY);

 protected:
  [[nodiscard]] std::pair<float, float> read(const Node& target) const override;
  void write(Node& target, float x, float y) const override;
};

/// Adds the deltas to the target's skew.
class SkewBy : public SkewTo {
 public:
  static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);

 protected:
  [[nodiscard]] float change(float /*start*/, float delta) const override { return delta; }
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
};

class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function);
  void update(float t) override;

 private:
  std::function<void()> function_;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  void update(float t) override;
};

class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  bool init() { return true; }
  void update(float t) override;
};

/// Runs its actions one after the other. Each child takes its own share of
/// time: when one ends part-way through a frame, the next gets the rest.
class Sequence : public ActionInterval {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<double> ends_;  // end time of each child in seconds
  size_t current_ = 0;        // first child not yet finished
  bool currentStarted_ = false;
};

/// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  bool init(const std::vector<FiniteTimeAction*>& actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned done_ = 0;
};

/// Restarts its action whenever it ends. An action of zero length runs once a
/// frame, never several times in one frame.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  [[nodiscard]] bool isDone() const override { return false; }
  [[nodiscard]] ActionInterval* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<ActionInterval> inner_;
};

/// Base of the easings: maps time through a curve before the inner action.
class ActionEase : public ActionInterval {
 public:
  bool init(ActionInterval* action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  [[nodiscard]] ActionInterval* getInnerAction() const { return inner_.get(); }

 protected:
  [[nodiscard]] virtual float ease(float t) const = 0;
  RefPtr<ActionInterval> inner_;
};

class EaseElasticOut : public ActionEase {
 public:
  static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
  bool init(ActionInterval* action, float period);

 protected:
  [[nodiscard]] float ease(float t) const override;

 private:
  float period_ = 0.3f;
};

#define QW_DECLARE_EASE(Name)                         \
  class Name : public ActionEase {                    \
   public:                                            \
    static Name* create(ActionInterval* action);      \
                                                      \
   protected:                                         \
    [[nodiscard]] float ease(float t) const override; \
  };

QW_DECLARE_EASE(EaseBackIn)
QW_DECLARE_EASE(EaseBackOut)
QW_DECLARE_EASE(EaseBackInOut)
QW_DECLARE_EASE(EaseSineIn)
QW_DECLARE_EASE(EaseSineOut)
QW_DECLARE_EASE(EaseSineInOut)
#undef QW_DECLARE_EASE

/// The easing curves on their own, t in [0, 1].
namespace easing {
float elasticOut(float t, float period);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
}  // namespace easing

}  // namespace qw
