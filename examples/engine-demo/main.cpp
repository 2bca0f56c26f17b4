// The engine demo on its own: a window, or headless frames with the last one
// written as a picture.
//
//   engine_demo [--headless] [--frames N] [--screenshot FILE]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "EngineDemo.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Screenshot.h"

namespace {
constexpr int kDefaultHeadlessFrames = 90;  // a second and a half: everything has moved

// Returns 2 so that main can tell bad arguments apart from the 1 it gives when drawing or saving
// fails.
int usage() {
  std::fputs("usage: engine_demo [--headless] [--frames N] [--screenshot FILE]\n", stderr);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  // Negative means no count was given, which keeps an explicit --frames 0 distinct.
  int frames = -1;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      headless = true;
    } else if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      // Refuses trailing characters such as "12x". strtol clamps an overflowing number to the
      // limits of long, so the range test catches it too, and the cast to int fits.
      if (*end != '\0' || value < 0 || value > 1000000) return usage();
      frames = static_cast<int>(value);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      return usage();
    }
  }

  qw::FileUtils::getInstance()->setApplicationName("engine-demo");
  qw::Director& director = qw::Director::getInstance();
  qw::Platform platform;
  qw::Platform::WindowOptions window;
  window.title = "Engine demo";
  window.width = static_cast<int>(demo::kDemoWidth);
  window.height = static_cast<int>(demo::kDemoHeight);
  // A failed window sets headless, so the next test tries the software renderer in the same run.
  if (!headless && !platform.openWindow(window)) {
    std::fputs("engine_demo: no display; running headless\n", stderr);
    headless = true;
  }
  if (headless &&
      !platform.openHeadless(qw::Platform::HeadlessRenderer::Software, window.width, window.height)) {
    std::fputs("engine_demo: nothing to draw with\n", stderr);
    return 1;
  }
  // Read after the fallback above, so a run that lost its window also gets fixed steps.
  director.setFixedTimeStep(headless);
  director.runWithScene(demo::createEngineDemoScene());
  platform.run(frames >= 0 ? frames : (headless ? kDefaultHeadlessFrames : -1));
  int status = 0;
  // Saved before the reset and close below; a failure is only noted in status, so both still run.
  if (!screenshot.empty() && !qw::Screenshot::saveLastFrame(screenshot)) {
    std::fprintf(stderr, "engine_demo: could not write %s\n", screenshot.c_str());
    status = 1;
  }
  director.reset();
  platform.close();
  return status;
}
