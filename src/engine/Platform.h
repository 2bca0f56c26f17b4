#pragma once
// The desktop platform: a window or an off-screen surface, the event pump and
// the frame loop.
//
// [X] a resizable window with the accelerated renderer; the output's pixel
//     size (high-DPI included) is the director's frame size, the design area
//     is fitted inside with bars
// [X] headless: the software renderer (default) or offscreen OpenGL
// [X] the left mouse button as touch 0; SDL touch fingers as touches 1, 2, ...
//     (SDL's mouse events made from touches are ignored, so a tap is one touch)
// [X] Escape, Backspace and AC Back as the back key; Home and AC Home as the
//     home key; the wheel as mouse scroll at the pointer
// [X] minimising or hiding the window pauses the director (the background);
//     restoring or showing it resumes; losing and regaining the keyboard
//     focus reach focus listeners
// [X] F11 and Alt+Enter switch full screen (the desktop's resolution) on and
//     off; neither reaches the game; leaving it gives the window back its
//     windowed size
// [ ] without a window manager nothing resizes the window for full screen:
//     SDL then draws the screen's size into the unchanged window until full
//     screen ends
// [X] a window placed and sized as asked (a remembered geometry), moved back
//     to the centre when no display shows enough of it; the windowed geometry
//     can be read back, also while full screen
// [X] F, J, M and F3 as keys of their own, besides Enter, Space and arrows
// [X] frame pacing at the director's animation interval in a window; headless
//     runs as fast as it can with the fixed time step
// [ ] no text input, no gamepads, no clipboard

#include <memory>
#include <optional>
#include <string>

#include "engine/WindowPlacement.h"

namespace qw {

class SdlRenderer;

class Platform {
 public:
  enum class HeadlessRenderer { Software, OpenGL };

  using WindowGeometry = qw::WindowGeometry;

  struct WindowOptions {
    std::string title;  // the application's
    int width = 450;    // window points
    int height = 800;
    bool resizable = true;
    std::optional<WindowGeometry> geometry;  // a remembered one; centred at width x height when none
  };

  static constexpr int kMinimumWindowWidth = 180;  // below this no label of the game is readable
  static constexpr int kMinimumWindowHeight = 320;

  static constexpr int kMouseTouchId = 0;

  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// Opens the window and gives its renderer to the director; false (with a
  /// message) when there is no display.
  bool openWindow(const WindowOptions& options);
  /// Gives an off-screen renderer of `width` x `height` pixels to the director.
  bool openHeadless(HeadlessRenderer kind, int width, int height);
  [[nodiscard]] bool hasWindow() const;
  /// The window's last windowed place and size and whether it is full
  /// screen now; none without a window.
  [[nodiscard]] std::optional<WindowGeometry> getWindowGeometry() const;
  void setFullscreen(bool fullscreen);
  /// The renderer made here, while the director still uses it.
  [[nodiscard]] SdlRenderer* getRenderer() const;

  /// Moves pending SDL events into the director's queues; false once the
  /// window was asked to close.
  bool pumpEvents();
  /// Frames until the window closes, the director ends, or `maxFrames` have
  /// run (negative: no limit). Answers the number of frames run.
  int run(int maxFrames);
  void close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qw
