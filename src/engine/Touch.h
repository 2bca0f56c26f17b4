#pragma once

#include "engine/Geometry.h"

namespace qw {

/// One finger (or the left mouse button), in design points with y up.
struct Touch {
  int id = 0;
  Vec2 location;
  Vec2 previousLocation;
  Vec2 startLocation;

  [[nodiscard]] Vec2 getLocation() const { return location; }
  [[nodiscard]] Vec2 getPreviousLocation() const { return previousLocation; }
  [[nodiscard]] Vec2 getStartLocation() const { return startLocation; }
  [[nodiscard]] Vec2 getDelta() const { return location - previousLocation; }
  [[nodiscard]] int getId() const { return id; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

enum class KeyCode {
  Unknown,
  Back,  // Escape, Backspace, AC Back
  Home,
  Enter,
  Space,
  Left,
  Right,
  Up,
  Down,
  F,  // letters and function keys the desktop player uses
  J,
  M,
  F3,
};

}  // namespace qw
