/*
 * Turns SDL's window and input events into calls on the director and runs the frame loop around
 * them. openWindow or openHeadless makes a renderer and hands its ownership to the director; the
 * Impl keeps a plain pointer, compared with the director's current renderer before use. In a
 * window, run pumps events ahead of the director's mainLoop, so input is queued before the frame
 * that follows it. Window places and sizes go through a WindowPlacement, told of moves and size
 * changes, which supplies the windowed size when full screen ends. close takes the renderer from
 * the director before it destroys the window.
 */
#include "engine/Platform.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SdlRenderer.h"
#include "engine/SdlSupport.h"

namespace qw {

struct Platform::Impl {
  // Null in headless use and after close. hasWindow tests nothing else, so this pointer also
  // decides whether run pumps events and paces frames.
  SDL_Window* window = nullptr;
  SdlRenderer* renderer = nullptr;  // owned by the director
  bool videoStarted = false;
  // True from a left press to its release. Motion while hovering, or a release whose press was not
  // seen here, therefore makes no touch.
  bool mouseDown = false;
  // Set by SDL_QUIT and not cleared again, so every later pumpEvents answers false.
  bool quit = false;
  // SDL's finger ids to the touch ids given to the director; an entry lives from finger down to
  // finger up.
  std::unordered_map<SDL_FingerID, int> fingers;
  // Starts at 1 because 0 is the mouse's touch id. It only counts up, so a finger put down again
  // is a new touch.
  int nextFinger = 1;
  bool swallowEnterUp = false;  // the Enter of an Alt+Enter must not reach the game on release
  WindowPlacement placement;    // the last place and size out of full screen

  // Callers must have checked `window`; it is used here without a test.
  [[nodiscard]] WindowPlacement::Report windowReport() const {
    WindowPlacement::Report report;
    const Uint32 flags = SDL_GetWindowFlags(window);
    SDL_GetWindowPosition(window, &report.x, &report.y);
    SDL_GetWindowSize(window, &report.width, &report.height);
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test
    // recognises both kinds of full screen.
    report.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    report.notWindowed = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0;
    return report;
  }

  void rememberWindowed() {
    if (window) placement.report(windowReport());
  }

  // The wanted state is compared with the placement's record, not with SDL's flags. The record
  // changes only after SDL has accepted the switch, so a failed switch leaves it true to the
  // window.
  void setFullscreen(bool on) {
    if (!window || on == placement.isFullscreen()) return;
    // Taken before the switch: afterwards SDL may already answer with the screen's place and size,
    // and the windowed ones would be lost.
    const WindowPlacement::Report before = windowReport();
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      log("Platform: cannot switch full screen: %s", SDL_GetError());
      return;
    }
    if (on) {
      placement.enterFullscreen(before);
      return;
    }
    // The size SDL holds for the window may still be the screen's (without a
    // window manager nothing resizes the window back): it is given its own.
    const WindowGeometry windowed = placement.leaveFullscreen();
    SDL_SetWindowSize(window, windowed.width, windowed.height);
  }

  // The director may have been given another renderer and have destroyed this one. Only the
  // addresses are compared, so a stale pointer is never followed.
  [[nodiscard]] bool rendererAlive() const {
    return renderer && Director::getInstance().getRenderer() == static_cast<Renderer*>(renderer);
  }

  // Window points (mouse) to design points.
  Vec2 fromWindow(float x, float y) const {
    // On a high-DPI display the output has more pixels than the window has points. With a window
    // 450 points wide and an output of 900 pixels the ratio is 2, and a mouse x of 100 becomes
    // frame pixel 200. Without a live renderer, or with a window size of zero, the ratio stays 1.
    float ratioX = 1.0f;
    float ratioY = 1.0f;
    if (window && rendererAlive()) {
      int w = 0;
      int h = 0;
      SDL_GetWindowSize(window, &w, &h);
      Size pixels = renderer->getOutputSizeInPixels();
      if (w > 0 && h > 0) {
        ratioX = pixels.width / static_cast<float>(w);
        ratioY = pixels.height / static_cast<float>(h);
      }
    }
    return Director::getInstance().convertFramePixelToDesign({x * ratioX, y * ratioY});
  }

  // Normalised touch coordinates (0..1 of the window) to design points.
  Vec2 fromTouch(float x, float y) const {
    // Fractions scale straight to frame pixels, so the point-to-pixel ratio of fromWindow is not
    // needed: 0.5 of a frame 900 wide is pixel 450.
    Size frame = Director::getInstance().getFrameSize();
    return Director::getInstance().convertFramePixelToDesign({x * frame.width, y * frame.height});
  }

  void handle(const SDL_Event& e);
};

namespace {

// Several physical keys share one code. Unknown tells handle to drop the key, so a new key needs a
// case here before the game can see it.
KeyCode keyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return KeyCode::Back;
    case SDLK_HOME:
    case SDLK_AC_HOME:
      return KeyCode::Home;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Enter;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_f:
      return KeyCode::F;
    case SDLK_j:
      return KeyCode::J;
    case SDLK_m:
      return KeyCode::M;
    case SDLK_F3:
      return KeyCode::F3;
    default:
      return KeyCode::Unknown;
  }
}

// A window is placed where it was only when some display shows a good part
// of its title bar; a display unplugged since would otherwise hide it.
bool showsEnough(int x, int y, int width) {
  constexpr int kVisible = 64;  // desktop points of the window's top that must be on a display
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect bounds;
    // The usable bounds leave out task bars and docks. A display that cannot be queried counts as
    // showing nothing.
    if (SDL_GetDisplayUsableBounds(i, &bounds) != 0) continue;
    // Only a strip 64 high at the window's top is tested. With a display starting at 0, 0, a
    // window 450 wide at x -400 shows 50 columns, fewer than 64, and fails; at y -40 it shows 24
    // rows, fewer than 32, and fails too.
    SDL_Rect top{x, y, width, kVisible};
    SDL_Rect overlap;
    if (SDL_IntersectRect(&top, &bounds, &overlap) && overlap.w >= std::min(kVisible, width) &&
        overlap.h >= kVisible / 2)
      return true;
  }
  return false;
}

}  // namespace

// Touches, keys, scrolls and focus changes are only queued in the director. Pausing, resuming, the
// frame size and full screen are dealt with at once, while the event is handled.
void Platform::Impl::handle(const SDL_Event& e) {
  Director& director = Director::getInstance();
  switch (e.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          director.pause();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          director.resume();
          break;
        // SDL sends this for size changes by the user and by the program alike, so a switch of
        // full screen comes through here too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (rendererAlive()) renderer->updateFrameSize();
          rememberWindowed();
          break;
        case SDL_WINDOWEVENT_MOVED:
          rememberWindowed();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          director.queueFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          director.queueFocus(true);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown = true;
      director.queueTouch(TouchPhase::Began, kMouseTouchId,
                          fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
      director.queueTouch(TouchPhase::Moved, kMouseTouchId,
                          fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
      mouseDown = false;
      director.queueTouch(TouchPhase::Ended, kMouseTouchId,
                          fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With "natural" scrolling SDL reports the wheel reversed and marks it flipped; the sign
      // undoes that, so a y of -1 becomes 1.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      int x = 0;
      int y = 0;
      // The pointer's position is asked for separately, in window points, hence the conversion
      // through fromWindow.
      SDL_GetMouseState(&x, &y);
      director.queueMouseScroll(static_cast<float>(e.wheel.x) * sign, static_cast<float>(e.wheel.y) * sign,
                                fromWindow(static_cast<float>(x), static_cast<float>(y)));
      break;
    }
    case SDL_FINGERDOWN: {
      int id = nextFinger++;
      fingers[e.tfinger.fingerId] = id;
      director.queueTouch(TouchPhase::Began, id, fromTouch(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers.find(e.tfinger.fingerId);
      if (it != fingers.end())
        director.queueTouch(TouchPhase::Moved, it->second, fromTouch(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      auto it = fingers.find(e.tfinger.fingerId);
      if (it == fingers.end()) break;
      // Queued before the erase, which would invalidate `it`.
      director.queueTouch(TouchPhase::Ended, it->second, fromTouch(e.tfinger.x, e.tfinger.y));
      fingers.erase(it);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key gives one press and one release to the game, and holding F11 switches full
      // screen once instead of flickering.
      if (e.key.repeat) break;
      const SDL_Keycode sym = e.key.keysym.sym;
      const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
      if (e.type == SDL_KEYDOWN && (sym == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT)))) {
        setFullscreen(!placement.isFullscreen());
        // Only Enter needs the flag: the release of F11 is Unknown to keyOf and is dropped further
        // down.
        if (enter) swallowEnterUp = true;
        break;
      }
      // The flag decides, not the Alt modifier, because Alt may be let go before Enter.
      if (e.type == SDL_KEYUP && enter && swallowEnterUp) {
        swallowEnterUp = false;
        break;
      }
      KeyCode key = keyOf(sym);
      if (key != KeyCode::Unknown) director.queueKey(key, e.type == SDL_KEYDOWN);
      break;
    }
    default:
      break;
  }
}

Platform::Platform() : impl_(std::make_unique<Impl>()) {}

Platform::~Platform() { close(); }

bool Platform::openWindow(const WindowOptions& options) {
  if (!sdl::initSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) return false;
  impl_->videoStarted = true;
  // Without a display SDL settles for a driver that shows nothing; that is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if (name == "offscreen" || name == "dummy") {
    log("Platform: no display (the video driver is %s)", name.c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Lets the output have more pixels than the window has points; fromWindow makes up for the
  // difference.
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = options.width;
  int height = options.height;
  if (options.geometry) {
    const WindowGeometry& g = *options.geometry;
    // Raised to the minimum before showsEnough runs, so the test uses the width the window will
    // really have: a remembered 100 is tested as 180.
    width = std::max(g.width, kMinimumWindowWidth);
    height = std::max(g.height, kMinimumWindowHeight);
    if (showsEnough(g.x, g.y, width)) {
      x = g.x;
      y = g.y;
    } else {
      log("Platform: the remembered window place %d, %d is off every display; centring it", g.x, g.y);
    }
  }
  impl_->window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!impl_->window) {
    log("Platform: cannot open a window: %s", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(impl_->window, kMinimumWindowWidth, kMinimumWindowHeight);
  // The first report is made while the window is still windowed, so the placement has a place and
  // size to return to if full screen follows at once.
  impl_->rememberWindowed();
  if (options.geometry && options.geometry->fullscreen) impl_->setFullscreen(true);
  std::unique_ptr<SdlRenderer> renderer = sdl::createWindowRenderer(impl_->window);
  // Without a renderer the window is taken down again, so hasWindow does not answer true after a
  // failed opening.
  if (!renderer) {
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    return false;
  }
  // The plain pointer must be taken before the move, which leaves the unique_ptr empty.
  impl_->renderer = renderer.get();
  Director::getInstance().setRenderer(std::move(renderer));
  return true;
}

// Leaves `window` null, so run neither pumps events nor sleeps between frames.
bool Platform::openHeadless(HeadlessRenderer kind, int width, int height) {
  std::unique_ptr<SdlRenderer> renderer = kind == HeadlessRenderer::OpenGL
                                              ? SdlRenderer::createOffscreenGL(width, height)
                                              : SdlRenderer::createSoftware(width, height);
  if (!renderer) return false;
  impl_->renderer = renderer.get();
  Director::getInstance().setRenderer(std::move(renderer));
  return true;
}

bool Platform::hasWindow() const { return impl_->window != nullptr; }

std::optional<Platform::WindowGeometry> Platform::getWindowGeometry() const {
  if (!impl_->window) return std::nullopt;
  // Reports afresh, so a move whose event has not been pumped yet is included.
  impl_->rememberWindowed();
  return impl_->placement.geometry();
}

void Platform::setFullscreen(bool fullscreen) { impl_->setFullscreen(fullscreen); }

SdlRenderer* Platform::getRenderer() const { return impl_->rendererAlive() ? impl_->renderer : nullptr; }

bool Platform::pumpEvents() {
  // When SDL's events were never started there is nothing to poll, and only the stored quit flag
  // counts.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return !impl_->quit;
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->handle(e);
  return !impl_->quit;
}

int Platform::run(int maxFrames) {
  using Clock = std::chrono::steady_clock;
  Director& director = Director::getInstance();
  int frames = 0;
  Clock::time_point next = Clock::now();
  while (!director.isEnding() && (maxFrames < 0 || frames < maxFrames)) {
    // Pumped first, so that a request to close ends the loop before another frame runs.
    if (hasWindow() && !pumpEvents()) break;
    if (director.isPaused()) {
      // In the background: wait for the window to come back without spinning.
      if (hasWindow()) SDL_WaitEventTimeout(nullptr, 100);
      director.mainLoop();
      // Time spent paused must not count as delay, so the schedule starts anew. Paused passes are
      // not counted in `frames` either.
      next = Clock::now();
      // Without a window no event could resume the director, and the loop would spin for good.
      if (!hasWindow()) break;
      continue;
    }
    director.mainLoop();
    ++frames;
    if (!hasWindow()) continue;
    auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(director.getAnimationInterval()));
    // The schedule advances by whole intervals from its last mark, not from the present time, so
    // small oversleeps do not add up.
    next += interval;
    Clock::time_point now = Clock::now();
    // At an interval of 16 ms with `next` now at 100, a present time of 110 is within one
    // interval: the sleep returns at once and the next frame makes up the delay. At 120, past 116,
    // the schedule restarts from 120.
    if (now > next + interval) next = now;  // fell behind: do not try to catch up
    std::this_thread::sleep_until(next);
  }
  return frames;
}

void Platform::close() {
  // The renderer draws into the window, so it goes first. If the director has since been given
  // another renderer, that one is left in place.
  if (impl_->rendererAlive()) Director::getInstance().setRenderer(nullptr);
  impl_->renderer = nullptr;
  if (impl_->window) {
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
  }
  // The video subsystem holds the display (or Mesa's offscreen context) open.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace qw
