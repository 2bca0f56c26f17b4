#pragma once
// Scripted touches and keys for a run (`quizway --script FILE`), so a headless
// run can play the game the way a person would.
//
// One event per line; "#" starts a comment; coordinates are design points
// (375 x 667, y up). An event of frame N reaches the game at the start of
// frame N (frames count from 1):
//   N tap X Y              touch down at frame N, up at frame N + 1
//   N down X Y [ID]        touch down (finger ID, default 0)
//   N move X Y [ID]
//   N up X Y [ID]
//   N cancel X Y [ID]      the touch taken away (the system's, not a lift)
//   N key NAME [down|up]   pressed and released, or only pressed / released;
//                          NAME: back home enter space left right up down
//                          f j m f3
//   N wheel DY [DX [X Y]]  mouse wheel steps, at X Y (default 0 0)
//   N focus lost|gained    the window's keyboard focus

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Touch.h"

namespace quizway {

struct ScriptEvent {
  enum class Kind { Touch, Key, Wheel, Focus };
  enum class KeyStroke { PressAndRelease, Press, Release };
  uint64_t frame = 1;
  Kind kind = Kind::Touch;
  qw::TouchPhase phase = qw::TouchPhase::Began;
  int touchId = 0;
  qw::Vec2 location;
  qw::KeyCode key = qw::KeyCode::Unknown;
  KeyStroke stroke = KeyStroke::PressAndRelease;
  bool focused = false;
  float scrollX = 0.0f;
  float scrollY = 0.0f;
};

class InputScript {
 public:
  /// Parses a script; on a malformed line answers none and sets `error` to
  /// the line number and what is wrong.
  [[nodiscard]] static std::optional<InputScript> parse(const std::string& text, std::string& error);
  [[nodiscard]] static std::optional<InputScript> load(const std::string& path, std::string& error);

  [[nodiscard]] const std::vector<ScriptEvent>& events() const { return events_; }

  /// The script's name of a key ("left", "f3", ...), or none for a key a
  /// script cannot name.
  [[nodiscard]] static const char* keyName(qw::KeyCode key);
  [[nodiscard]] static std::optional<qw::KeyCode> keyFromName(const std::string& name);
  /// The script's word of a touch event ("down", "move", "up", "cancel").
  [[nodiscard]] static const char* touchWord(qw::TouchPhase phase);

  /// Feeds the events to the director frame by frame from the next frame on.
  void start();
  /// Stops feeding; events not yet due are dropped.
  void stop();

 private:
  void queueDue(uint64_t nextFrame);

  std::vector<ScriptEvent> events_;  // sorted by frame, stable
  size_t next_ = 0;
  uint64_t firstFrame_ = 0;  // the director's frame count when started
};

}  // namespace quizway
