/*
 * Saves the screen as an image, by handing the renderer a capture request or reading the last
 * frame back at once; both get the renderer from the Director.
 */
#include "engine/Screenshot.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace qw {

std::string Screenshot::fullPathFor(const std::string& filename) {
  if (!filename.empty() && filename.front() == '/') return filename;
  // Joined as is, so the writable path must bring its own trailing slash.
  return FileUtils::getInstance()->getWritablePath() + filename;
}

void Screenshot::captureScreen(Renderer::CaptureCompletion completion, const std::string& filename) {
  std::string path = fullPathFor(filename);
  Renderer* renderer = Director::getInstance().getRenderer();
  if (!renderer) {
    log("Screenshot: nothing draws; %s not written", path.c_str());
    // Runs before captureScreen returns, unlike a capture that waits for a frame.
    if (completion) completion(false, path);
    return;
  }
  renderer->requestCapture(path, std::move(completion));
}

bool Screenshot::saveLastFrame(const std::string& fullPath) {
  Renderer* renderer = Director::getInstance().getRenderer();
  if (renderer && renderer->wasLastFrameSkipped()) {
    // An older picture would pass for this frame.
    log("Screenshot: the last frame was not drawn; %s not written", fullPath.c_str());
    return false;
  }
  // No renderer becomes an empty image, so one check covers both failures.
  Image frame = renderer ? renderer->readPixels() : Image();
  if (frame.empty()) {
    log("Screenshot: no frame to write to %s", fullPath.c_str());
    return false;
  }
  return frame.save(fullPath);
}

}  // namespace qw
