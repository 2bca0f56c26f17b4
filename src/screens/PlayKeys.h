#pragma once
// Keyboard play on the game scene, for a desktop player. Each key presses a
// button of the screen the way a finger held on it would, so the press sounds,
// the pressed look and the touch-disabled refusals are the buttons' own:
//
//   Left or F   "Wrong"        Up     "Skip"       Escape  "Back"
//   Right or J  "Right"        Down   "Freez"      Space   pause / go on
//
// A key acts when it is released, as a button acts on lifting the finger.
// While a panel is up over the screen its keys wait (Enter is the panel's).
// Losing the window's focus pauses the play; the player goes on with Space.

#include <map>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

class GameScene;
namespace qw::ui {
class Button;
}

namespace quizway {

class PlayKeys : public qw::Node {
 public:
  static constexpr const char* kName = "playKeys";

  /// Adds the keys to `game` (once, while it is being built).
  static PlayKeys* attach(GameScene* game);

  /// What a key does on `game`; public so tests and tools can see the map.
  [[nodiscard]] static const char* buttonFor(qw::KeyCode key);

  void onKey(qw::KeyCode key, bool pressed);
  void onFocus(bool focused);

  PlayKeys() = default;

 private:
  void togglePause();
  void letGo();

  qw::WeakPtr<GameScene> game_;
  std::map<qw::KeyCode, qw::WeakPtr<qw::ui::Button>> held_;  // pressed and not yet released
};

}  // namespace quizway
