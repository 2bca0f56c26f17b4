#pragma once
// A timed action that jitters its node: every frame the node jumps to a new
// random point within ±strength of where it was when the shake started, and
// at the end (or when stopped early) it is put back exactly there. A shake is
// its own reverse.

#include "engine/Action.h"

namespace quizway {

/// A uniform number between min and max from the system's 48-bit generator
/// (seeded with srand48): a 31-bit draw over 2^31, so max itself can come out.
[[nodiscard]] float fgRangeRand(float min, float max);

class Shake : public qw::ActionInterval {
 public:
  /// The same strength on both axes.
  [[nodiscard]] static Shake* actionWithDuration(float duration, float strength);
  /// Shared (autoreleased); none when the values are not finite.
  [[nodiscard]] static Shake* actionWithDuration(float duration, float strengthX, float strengthY);
  bool initWithDuration(float duration, float strengthX, float strengthY);

  void startWithTarget(qw::Node* target) override;
  void update(float time) override;
  void stop() override;
  [[nodiscard]] Shake* clone() const;
  [[nodiscard]] Shake* reverse() const;

  [[nodiscard]] float getStrengthX() const { return strengthX_; }
  [[nodiscard]] float getStrengthY() const { return strengthY_; }

  Shake() = default;

 private:
  float initialX_ = 0.0f;
  float initialY_ = 0.0f;
  float strengthX_ = 0.0f;
  float strengthY_ = 0.0f;
  float givenDuration_ = 0.0f;  // as given, for copies
};

}  // namespace quizway
