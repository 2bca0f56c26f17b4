// The engine demo: its headless screenshot is the reference picture of the
// whole drawing stack.

#include <gtest/gtest.h>

#include "EngineDemo.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/RenderTestSupport.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"

namespace demo {
namespace {

TEST(EngineDemo, HeadlessScreenshotMatchesTheReference) {
  qw::Director& director = qw::Director::getInstance();
  director.reset();
  qw::Platform platform;
  ASSERT_TRUE(platform.openHeadless(qw::Platform::HeadlessRenderer::Software, 450, 800));
  director.setFixedTimeStep(true);
  director.runWithScene(createEngineDemoScene());
  director.stepFrames(90);  // a second and a half: everything has moved
  qw::Image image = platform.getRenderer()->readPixels();
  director.reset();
  platform.close();
  qw::test::expectMatchesReference(image, "demo", 0.003);
}

}  // namespace
}  // namespace demo
