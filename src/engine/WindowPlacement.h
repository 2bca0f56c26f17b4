#pragma once
// Which of the window's reported places and sizes is the windowed one: the
// one the window comes back to from full screen and the one kept for the next
// run. While full screen, and minimised or maximised, the window reports other
// sizes. Without a window manager the window is never resized for full screen
// at all, yet SDL reports the screen's size for it, and keeps reporting it
// after full screen ends until the window is given a size again: that size is
// a leftover, not a size the player chose.

namespace qw {

/// A window's place and size in desktop points, and its full-screen state.
struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 450;
  int height = 800;
  bool fullscreen = false;
};

class WindowPlacement {
 public:
  /// What the window says of itself at one moment.
  struct Report {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;   // the window counts itself full screen
    bool notWindowed = false;  // minimised or maximised
  };

  /// Keeps `report` as the windowed geometry when it is one.
  void report(const Report& report);
  /// Full screen begins; `now` is the window's last windowed report.
  void enterFullscreen(const Report& now);
  /// Full screen ends: answers the windowed geometry to give the window back.
  [[nodiscard]] WindowGeometry leaveFullscreen();

  /// The last windowed place and size, with whether full screen is on now.
  [[nodiscard]] WindowGeometry geometry() const;
  [[nodiscard]] bool isFullscreen() const { return fullscreen_; }

 private:
  WindowGeometry windowed_;
  bool fullscreen_ = false;
  // The size reported while full screen, and whether reports of it after
  // full screen ended are still its leftover.
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  bool leaving_ = false;
};

}  // namespace qw
