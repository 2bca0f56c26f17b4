#pragma once
// What the panel tests share: a screen to open panels over and scripted
// random draws for the panels.

#include <deque>
#include <initializer_list>
#include <string>

#include "engine/SpriteFrameCache.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LHUtils.h"
#include "panels/OverlayPanel.h"
#include "support/ScreenTestSupport.h"

namespace quizway::test {

/// A screen to open panels over and scripted random draws for them.
class OverlayHostTest : public ScreenTest {
 protected:
  /// Shows `screen`; the panels open over it.
  void showHost(LHScene* screen) {
    host = screen;
    ASSERT_TRUE(show(host));
    visible = qw::Director::getInstance().getVisibleSize();
  }

  /// The panels' next draws; zeros once they run out.
  void script(std::initializer_list<uint32_t> draws) {
    scripted.assign(draws);
    OverlayPanel::setRandomSource([this] {
      if (scripted.empty()) return uint32_t{0};
      const uint32_t r = scripted.front();
      scripted.pop_front();
      return r;
    });
  }

  /// The centre of the first node of that name in the host scene.
  [[nodiscard]] qw::Vec2 centreOfNamed(const std::string& name) const {
    const qw::Node* node = host->getChildNodeWithName(name);
    EXPECT_NE(node, nullptr) << name;
    return node ? centreOf(node) : qw::Vec2{};
  }

  LHScene* host = nullptr;
  qw::Size visible;
  std::deque<uint32_t> scripted;
};

/// The game's panels over the loading screen's level, with every sprite sheet
/// of the game loaded.
class PanelTest : public OverlayHostTest {
 protected:
  void SetUp() override {
    OverlayHostTest::SetUp();
    showHost(LHScene::createWithContentOfFile("Published/Loading.lhplist"));
    if (HasFatalFailure()) return;
    for (int sheet = 1; sheet <= 7; ++sheet) {
      qw::SpriteFrameCache::getInstance().addSpriteFramesWithFile(LHUtils::getImagePathWithFilename(
          "SpriteSheet" + std::to_string(sheet) + ".plist", "Published/", host->getCurrentDeviceSuffix()));
    }
  }
};

}  // namespace quizway::test
