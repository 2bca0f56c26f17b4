#pragma once
// Screen capture into an image file.
//
// [X] the next frame drawn, written as JPEG or PNG by the file's extension,
//     then the completion with (success, full path), on the main thread
// [X] relative names land in the writable folder
// [X] the last frame drawn, written at once (the end of a headless run)
// [ ] nothing is captured while no frame is drawn (a paused director): the
//     completion waits for the next frame

#include <string>

#include "engine/Renderer.h"

namespace qw {

class Screenshot {
 public:
  static void captureScreen(Renderer::CaptureCompletion completion, const std::string& filename);
  /// False (with a message) when no renderer draws pixels or the file cannot be written.
  static bool saveLastFrame(const std::string& fullPath);
  /// `filename` as a full path: unchanged when absolute, else in the writable folder.
  [[nodiscard]] static std::string fullPathFor(const std::string& filename);
};

}  // namespace qw
