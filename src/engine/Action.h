#pragma once
// Action base classes. An action is run on a node by its ActionManager, which
// calls step(dt) once a frame from the frame after runAction() until isDone().
//
// ActionInterval turns steps into update(t) with t = elapsed / duration clamped
// to [0, 1]; elapsed is kept in double so frames of 1/60 s add up exactly (a
// 1 s action ends on the 60th step). ActionInstant does its work in update(1)
// on its first step.

#include "engine/Ref.h"

namespace qw {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target);
  /// Called once when the action ends or is stopped.
  virtual void stop();
  virtual void step(float dt) = 0;
  virtual void update(float time) { (void)time; }
  [[nodiscard]] virtual bool isDone() const = 0;

  [[nodiscard]] Node* getTarget() const { return target_; }
  [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
  [[nodiscard]] int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Action() = default;

  Node* target_ = nullptr;          // not owned: the node owns its actions
  Node* originalTarget_ = nullptr;  // not owned
  int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
 public:
  [[nodiscard]] float getDuration() const { return duration_; }

 protected:
  float duration_ = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  [[nodiscard]] bool isDone() const override;
  [[nodiscard]] double getElapsed() const { return elapsed_; }

 protected:
  bool initWithDuration(float duration);

 private:
  double elapsed_ = 0.0;
  bool started_ = false;
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  [[nodiscard]] bool isDone() const override { return done_; }

 private:
  bool done_ = false;
};

}  // namespace qw
