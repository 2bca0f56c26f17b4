#pragma once
// A running scene without a back-end, sprite frames made in memory, and
// touches injected through the director as the platform does.

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "support/HeadlessTest.h"

namespace qw::test {

class WidgetTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Director& director = Director::getInstance();
    director.setDesignResolutionSize(320, 480);
    director.setRenderer(std::make_unique<DrawListRenderer>());
    addFrame("button", 100, 40, {200, 80, 80, 255});
    addFrame("button-pressed", 100, 40, {120, 40, 40, 255});
    addFrame("track", 200, 10, {90, 90, 90, 255});
    addFrame("progress", 200, 10, {80, 200, 80, 255});
    addFrame("thumb", 20, 20, {250, 250, 250, 255});
    scene_ = Scene::create();
    director.runWithScene(scene_);
    director.mainLoop();
  }

  static void addFrame(const std::string& name, int w, int h, Color4B color) {
    Texture* texture = Texture::createWithImage(Image(w, h, color), name);
    SpriteFrameCache::getInstance().addSpriteFrame(
        SpriteFrame::create(texture, Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}), name);
  }

  /// Puts `widget` on the scene as a box of `size` whose lower left corner is at `corner`.
  template <class Widget>
  Widget* place(Widget* widget, Size size, Vec2 corner) {
    widget->setContentSize(size);
    widget->setAnchorPoint({0, 0});
    widget->setPosition(corner);
    scene_->addChild(widget);
    return widget;
  }

  /// One touch phase, delivered in the next frame.
  static void touch(TouchPhase phase, Vec2 at, int id = 0) {
    Director::getInstance().queueTouch(phase, id, at);
    Director::getInstance().mainLoop();
  }

  /// Down at `from`, moves in `steps` frames to `to`, then up there.
  static void drag(Vec2 from, Vec2 to, int steps = 10, bool release = true) {
    touch(TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
      touch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    if (release) touch(TouchPhase::Ended, to);
  }

  Scene* scene_ = nullptr;
};

}  // namespace qw::test
