#pragma once
// A running scene on a clean director for each test, stepped with the fixed
// 1/60 s frame.

#include "support/HeadlessTest.h"

namespace qw::test {

class SceneTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    scene = runScene();
  }

  RefPtr<Scene> scene;
};

}  // namespace qw::test
