#pragma once
// What every full screen shares: the creation pattern, the two press sounds
// and act-on-release rule of its buttons, the back key, and the one way to
// change screens (a short fade through black).
//
// A screen is an LHScene subclass:
//
//   MapScene* MapScene::createScene() { return createScreen<MapScene>(kLevelFile); }
//   ... changeScene(&MapScene::createScene, MapScene::kLevelFile);
//   bool MapScene::initWithContentOfFile(const std::string& file) {
//     if (!LHScene::initWithContentOfFile(file)) return false;
//     ... look up nodes, convert buttons ...
//     SDKShared::getInstance()->logScreen("Map");
//     return true;
//   }
//   void MapScene::onEnter() { LHScene::onEnter(); registerBackKey(this, [] { ... }); }
//   void MapScene::onExit() { removeScreenListeners(this); LHScene::onExit(); }
//
// and every button handler starts with `if (!setSoundsButton(type)) return;`.

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

namespace qw::ui {
class Button;
}

namespace quizway {

inline constexpr float kSceneFadeSeconds = 0.2f;  // every screen change
inline constexpr const char* kPressOnSound = "sounds/pressOn.wav";
inline constexpr const char* kPressOffSound = "sounds/pressOff.wav";
inline constexpr const char* kHomeKeyLogLine = "You pressed home button";

/// The shared first step of every full-screen button handler: the press
/// sound on touch-down (false), the release sound on touch-up (true), nothing
/// otherwise (false). Handlers act only on true, so a button acts on release
/// and one dragged off (cancelled) never acts.
bool setSoundsButton(qw::ui::TouchEventType type);

/// Plays an effect the way the game plays every sound: once, pitch 1, centre
/// pan, full gain, at the effect volume.
void playEffect(const std::string& path);

/// Makes the next screen, or none when its file is missing or broken.
using ScreenFactory = std::function<qw::Scene*()>;

/// Replaces the running screen, through a fade via black, by the one `make`
/// builds in the fade's fully covered frame (the screen being left is not
/// drawn in it, so the build does not come on top of a whole frame's
/// drawing). `levelFile` is the file `make` builds from: one the level-file
/// cache already found missing or broken answers nothing now (no fade), as
/// does a null `make`; a failure only found by the build uncovers the screen
/// being left again, which runs on untouched. A request made while a change
/// is running is dropped: the screen being left can no longer be the one
/// that asks.
void changeScene(ScreenFactory make, const std::string& levelFile, float duration = kSceneFadeSeconds);

/// The screen-creation pattern: a new Screen, its initWithContentOfFile,
/// then autoreleased, or destroyed and none on failure (the level kit has
/// already said why).
template <class Screen>
[[nodiscard]] Screen* createScreen(const std::string& levelFile) {
  auto* screen = new Screen();
  if (screen->initWithContentOfFile(levelFile)) {
    screen->autorelease();
    return screen;
  }
  screen->release();
  return nullptr;
}

/// For onEnter: a keyboard listener on `screen` whose key release logs the
/// home key and runs `onBack` for the back key; other keys pass it by.
void registerBackKey(qw::Node* screen, std::function<void()> onBack);

/// For onExit: removes every event listener registered for `screen` itself.
void removeScreenListeners(qw::Node* screen);

/// `name` below `parent` through the level kit's lookup (which descends only
/// through kit nodes), or none.
[[nodiscard]] qw::Node* findLevelNode(const qw::Node* parent, const std::string& name);
/// The kit sprite `name` below `parent` made a button that keeps the name (so
/// tests and the bot find it), or none.
qw::ui::Button* makeLevelButton(qw::Node* parent, const std::string& name);

}  // namespace quizway
