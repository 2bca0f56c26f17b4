#pragma once
// A running scene on a clean director for each test, stepped with the fixed
// 1/60 s frame.

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"

namespace qw::test {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director& director = Director::getInstance();
    director.reset();
    director.setFixedTimeStep(true);
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolutionSize(375.0f, 667.0f);
    scene = Scene::create();
    director.runWithScene(scene.get());
  }
  void TearDown() override { Director::getInstance().reset(); }

  static void step(int frames = 1) { Director::getInstance().stepFrames(frames); }

  RefPtr<Scene> scene;
};

}  // namespace qw::test
