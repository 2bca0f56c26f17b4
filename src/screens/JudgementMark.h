#pragma once
// A tick or a cross drawn on the street for a moment after a judgement,
// with a sound of its own, so right and wrong are told apart by shape and by
// ear as well as by colour (for colour-blind players, and for anyone looking
// at the buttons instead of the street).

#include "engine/DrawNode.h"

namespace quizway {

class JudgementMark : public qw::DrawNode {
 public:
  enum class Kind { Tick, Cross };

  static constexpr const char* kName = "judgementMark";
  static constexpr const char* kTickSound = "sounds/judgeRight.wav";
  static constexpr const char* kCrossSound = "sounds/judgeWrong.wav";
  static constexpr float kRadius = 34.0f;       // points: the disc behind the shape
  static constexpr float kShownSeconds = 0.6f;  // from the pop-in to the shrink
  static constexpr int kZOrder = 10;            // over the statement lines and picture

  /// Shows the mark of `kind` centred at `at` in `parent` (replacing one
  /// still shown there) and plays its sound; answers the mark.
  static JudgementMark* show(qw::Node* parent, qw::Vec2 at, Kind kind);

  [[nodiscard]] Kind getKind() const { return kind_; }

  JudgementMark() = default;

 private:
  void drawShape();

  Kind kind_ = Kind::Tick;
};

}  // namespace quizway
