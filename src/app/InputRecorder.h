#pragma once
// `quizway --record FILE`: every input event of the run (a person's, a
// script's or the bot's) written as an input script, so that `--script FILE`
// with the same seed and frame count replays the run exactly. The file says
// at its top and bottom how to replay it.
//
// Events are written as the director dispatches them, each at the frame it
// reached the game, and flushed line by line: a run that crashes still
// leaves the events up to the fault.

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/Director.h"

namespace quizway {

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Creates `path` and writes `replayHint` as its first comment; false with
  /// `error` set when the file cannot be written.
  bool open(const std::string& path, const std::string& replayHint, std::string& error);
  /// Records from the next frame on, numbered as a script started now counts.
  void start();
  /// Stops recording and writes how many frames ran since start.
  void stop();

  /// The script line of `event` dispatched in script frame `frame`; empty for
  /// an event a script cannot say (a key without a name).
  [[nodiscard]] static std::string lineFor(uint64_t frame, const qw::Director::QueuedInput& event);

 private:
  std::ofstream out_;
  std::string path_;
  uint64_t firstFrame_ = 0;
  bool recording_ = false;
};

}  // namespace quizway
