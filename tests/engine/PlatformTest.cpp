// The desktop platform's event pump: mouse as touch, the back key, the wheel,
// minimise and restore as background and foreground.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

namespace qw {
namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Director& director = Director::getInstance();
    director.reset();
    director.setDesignResolutionSize(100, 200);
    ASSERT_TRUE(platform.openHeadless(Platform::HeadlessRenderer::Software, 200, 400));  // two pixels a point
    scene = Scene::create();
    director.runWithScene(scene);
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch* t) {
      log.push_back("began " + std::to_string(t->getId()) + " " + point(t->getLocation()));
      return true;
    };
    touches->onTouchMoved = [this](Touch* t) { log.push_back("moved " + point(t->getLocation())); };
    touches->onTouchEnded = [this](Touch* t) { log.push_back("ended " + point(t->getLocation())); };
    director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k) { log.push_back("key " + std::to_string(static_cast<int>(k))); };
    director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
  }

  void TearDown() override {
    Director::getInstance().reset();
    platform.close();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  static std::string point(Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }

  static void push(SDL_Event e) { SDL_PushEvent(&e); }

  // The events the tests push, in the window's pixels (y down) or, for
  // fingers, in fractions of the window.
  static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  }

  void pumpAndDispatch() {
    platform.pumpEvents();
    Director::getInstance().dispatchQueuedInput();
  }

  Platform platform;
  Scene* scene = nullptr;
  std::vector<std::string> log;
};

TEST_F(PlatformTest, LeftMouseButtonIsTouchZeroInDesignPoints) {
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 40));  // pixels, y down
  push(mouseMotion(60, 40));
  push(mouseButton(SDL_MOUSEBUTTONUP, 60, 80));
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));  // not a touch
  pumpAndDispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"began 0 10,180", "moved 30,180", "ended 30,160"}));
}

TEST_F(PlatformTest, MouseEventsMadeFromTouchesAreNotASecondTouch) {
  SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, 20, 40);
  e.button.which = SDL_TOUCH_MOUSEID;
  push(e);
  push(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  pumpAndDispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"began 1 50,150"}));
}

TEST_F(PlatformTest, FingersThatMoveInOneFrameArriveAsOneMultiTouchEvent) {
  std::vector<std::vector<std::string>> moves;
  auto* all = EventListenerTouchAllAtOnce::create();
  all->onTouchesMoved = [&moves](const std::vector<Touch*>& touches) {
    std::vector<std::string> event;
    for (const Touch* t : touches) event.push_back(std::to_string(t->getId()) + " " + point(t->getDelta()));
    moves.push_back(event);
  };
  Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
  push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  push(finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f));
  pumpAndDispatch();
  // One frame: both fingers move, then the first one once more.
  push(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  push(finger(SDL_FINGERMOTION, 9, 1.0f, 0.5f));
  push(finger(SDL_FINGERMOTION, 7, 0.0f, 0.5f));
  pumpAndDispatch();
  EXPECT_EQ(moves, (std::vector<std::vector<std::string>>{{"1 -25,0", "2 25,0"}, {"1 -25,0"}}));
}

TEST_F(PlatformTest, BackAndHomeKeys) {
  for (SDL_Keycode sym : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_HOME, SDLK_a})
    push(key(SDL_KEYDOWN, sym));
  pumpAndDispatch();
  std::string back = "key " + std::to_string(static_cast<int>(KeyCode::Back));
  std::string home = "key " + std::to_string(static_cast<int>(KeyCode::Home));
  EXPECT_EQ(log, (std::vector<std::string>{back, back, back, home}));
}

TEST_F(PlatformTest, DesktopKeysAndTheFullScreenChordsThatNeverReachTheGame) {
  std::vector<std::string> released;
  auto* ups = EventListenerKeyboard::create();
  ups->onKeyReleased = [&](KeyCode k) { released.push_back(std::to_string(static_cast<int>(k))); };
  Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(ups, scene);
  for (SDL_Keycode sym : {SDLK_f, SDLK_j, SDLK_m, SDLK_F3, SDLK_SPACE}) push(key(SDL_KEYDOWN, sym));
  push(key(SDL_KEYDOWN, SDLK_F11));
  push(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
  push(key(SDL_KEYUP, SDLK_RETURN));  // the Enter of the chord, let go after Alt
  push(key(SDL_KEYDOWN, SDLK_RETURN));
  push(key(SDL_KEYUP, SDLK_RETURN));
  pumpAndDispatch();
  auto name = [](KeyCode k) { return "key " + std::to_string(static_cast<int>(k)); };
  EXPECT_EQ(log, (std::vector<std::string>{name(KeyCode::F), name(KeyCode::J), name(KeyCode::M),
                                           name(KeyCode::F3), name(KeyCode::Space), name(KeyCode::Enter)}));
  EXPECT_EQ(released, (std::vector<std::string>{std::to_string(static_cast<int>(KeyCode::Enter))}));
  EXPECT_FALSE(platform.getWindowGeometry());  // headless: no window to remember
}

TEST_F(PlatformTest, FocusLostAndGainedReachFocusListeners) {
  std::vector<bool> focus;
  auto* listener = EventListenerFocus::create();
  listener->onFocusChanged = [&](bool focused) { focus.push_back(focused); };
  Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  pumpAndDispatch();
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Director::getInstance().isPaused());  // the game decides what a lost focus pauses
}

TEST_F(PlatformTest, MinimiseIsTheBackgroundAndRestoreTheForeground) {
  push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  platform.pumpEvents();
  EXPECT_TRUE(Director::getInstance().isPaused());
  uint64_t frames = Director::getInstance().getTotalFrames();
  Director::getInstance().mainLoop();
  EXPECT_EQ(Director::getInstance().getTotalFrames(), frames);  // nothing runs in the background
  push(windowEvent(SDL_WINDOWEVENT_RESTORED));
  platform.pumpEvents();
  EXPECT_FALSE(Director::getInstance().isPaused());
}

TEST_F(PlatformTest, QuitEndsThePump) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  EXPECT_FALSE(platform.pumpEvents());
}

// Needs a display: skipped in the headless test run (the test program picks
// the dummy video driver); run under Xvfb with SDL_VIDEODRIVER=x11 to see it.
TEST(PlatformWindow, ARememberedGeometryIsWhereTheWindowOpensAndFullScreenKeepsIt) {
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  Director::getInstance().reset();
  Platform platform;
  Platform::WindowOptions options;
  options.title = "geometry";
  options.geometry = Platform::WindowGeometry{40, 30, 300, 500, false};
  if (!platform.openWindow(options)) GTEST_SKIP() << "no window could be opened (SDL_VIDEODRIVER=x11?)";
  // Opened, full screen and back, the windowed size stays the one asked for:
  // the screen's is not the size to come back to. Without a window manager
  // nothing resizes the window for full screen, and SDL holds the screen's
  // size for it until it is given its own again.
  for (const bool fullscreen : {false, true, false}) {
    platform.setFullscreen(fullscreen);
    platform.pumpEvents();
    std::optional<Platform::WindowGeometry> geometry = platform.getWindowGeometry();
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->fullscreen, fullscreen);
    EXPECT_EQ(geometry->width, 300) << fullscreen;
    EXPECT_EQ(geometry->height, 500) << fullscreen;
  }
  Director::getInstance().reset();
  platform.close();
}

}  // namespace
}  // namespace qw
