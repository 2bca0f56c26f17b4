#include "engine/WindowPlacement.h"

namespace qw {

void WindowPlacement::report(const Report& report) {
  if (report.width <= 0 || report.height <= 0) return;
  if (fullscreen_ || report.fullscreen) {
    if (fullscreen_) {
      screenWidth_ = report.width;
      screenHeight_ = report.height;
    }
    return;
  }
  if (report.notWindowed) return;
  if (leaving_) {
    if (report.width == screenWidth_ && report.height == screenHeight_) return;
    // The window shows a size of its own again; from now on a size equal to
    // the screen's is one the player gave it.
    leaving_ = false;
  }
  windowed_ = {report.x, report.y, report.width, report.height, false};
}

void WindowPlacement::enterFullscreen(const Report& now) {
  report(now);
  fullscreen_ = true;
  leaving_ = false;
  screenWidth_ = 0;
  screenHeight_ = 0;
}

WindowGeometry WindowPlacement::leaveFullscreen() {
  fullscreen_ = false;
  leaving_ = screenWidth_ > 0;
  return windowed_;
}

WindowGeometry WindowPlacement::geometry() const {
  WindowGeometry geometry = windowed_;
  geometry.fullscreen = fullscreen_;
  return geometry;
}

}  // namespace qw
