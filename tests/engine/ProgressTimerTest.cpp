// Radial and bar progress: the shown area for given percentages, and the
// 30 % radial image against its reference.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ProgressTimer.h"
#include "engine/RenderTestSupport.h"

namespace qw::test {
namespace {

// Adds up the triangles' areas, each half the cross product of two edges. The absolute value makes
// the winding irrelevant, and an empty list gives 0. In unit coordinates the whole picture has
// area 1.
float shownArea(const std::vector<Vec2>& triangles) {
  float total = 0.0f;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    total += 0.5f * std::fabs((triangles[i + 1] - triangles[i]).cross(triangles[i + 2] - triangles[i]));
  }
  return total;
}

// A point lies outside a triangle when the cross products with its edges have both signs. Testing
// for mixed signs works for either winding, and since zero counts as neither sign, a point on an
// edge or corner is covered.
bool covers(const std::vector<Vec2>& triangles, Vec2 p) {
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    Vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(negative && positive)) return true;
  }
  return false;
}

class ProgressTimerTest : public RenderTest {
 protected:
  ProgressTimer* timer() {
    Image image(40, 40, {250, 220, 20, 255});
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(image, "yellow"));
    return ProgressTimer::create(sprite);
  }
};

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
  ProgressTimer* t = timer();
  struct Case {
    float percent;
    float area;
    Vec2 inside;
    Vec2 outside;
  } cases[] = {
      {25.0f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},  // top-right quarter only
      {50.0f, 0.50f, {0.75f, 0.25f}, {0.25f, 0.25f}},  // the right half
      {75.0f, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
      {12.5f, 0.125f, {0.6f, 0.9f}, {0.9f, 0.6f}},  // up to the top-right corner
      {100.0f, 1.0f, {0.1f, 0.9f}, {2.0f, 2.0f}},
  };
  // Points are fractions of the picture with y up. At 12.5 % the sweep is 45° and reaches the
  // corner, a triangle with legs of 0.5 and so an area of 0.125.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    t->setPercentage(c.percent);
    const auto& shown = t->getUnitTriangles();
    EXPECT_NEAR(shownArea(shown), c.area, 1e-4f);
    EXPECT_TRUE(covers(shown, c.inside));
    EXPECT_FALSE(covers(shown, c.outside));
  }
  // Both ends of the range: zero leaves no triangles at all, and 150 is clamped to 100.
  t->setPercentage(0.0f);
  EXPECT_TRUE(t->getUnitTriangles().empty());
  t->setPercentage(150.0f);
  EXPECT_EQ(t->getPercentage(), 100.0f);
}

TEST_F(ProgressTimerTest, ReverseSweepsCounterClockwise) {
  ProgressTimer* t = timer();
  t->setReverseDirection(true);
  t->setPercentage(25.0f);
  EXPECT_TRUE(covers(t->getUnitTriangles(), {0.25f, 0.75f}));
  EXPECT_FALSE(covers(t->getUnitTriangles(), {0.75f, 0.75f}));
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongItsRate) {
  ProgressTimer* t = timer();
  t->setType(ProgressTimer::Type::Bar);
  t->setMidpoint({0.0f, 0.5f});
  t->setBarChangeRate({1.0f, 0.0f});
  t->setPercentage(30.0f);
  const auto& shown = t->getUnitTriangles();
  // The bar starts at the left edge and changes only in x, so 30 % fills x from 0 to 0.3 at full
  // height; the two points lie 0.01 either side of that end.
  EXPECT_NEAR(shownArea(shown), 0.3f, 1e-5f);
  EXPECT_TRUE(covers(shown, {0.29f, 0.99f}));
  EXPECT_FALSE(covers(shown, {0.31f, 0.5f}));
}

TEST_F(ProgressTimerTest, RadialAtThirtyPercentMatchesTheReference) {
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/sheet.plist"));
  // A rotated, scaled frame: the sweep must follow the picture, not the sheet.
  ProgressTimer* arrow = ProgressTimer::create(Sprite::createWithSpriteFrameName("arrow"));
  arrow->setPosition({80, 110});
  arrow->setScale(3.0f);
  arrow->setPercentage(30.0f);
  scene_->addChild(arrow);
  ProgressTimer* plain = timer();
  // The pixels sampled below are offsets from this centre: (90, 38) is 10 right and 2 down, an
  // angle of 90° + atan(2 / 10), about 101°.
  plain->setPosition({80, 40});
  plain->setPercentage(30.0f);
  plain->setMidpoint({0.5f, 0.5f});
  plain->setBarChangeRate({1.0f, 1.0f});
  scene_->addChild(plain);
  Image image = frame();
  // 30 % of a turn ends at 108°: just past three o'clock.
  EXPECT_TRUE(colorNear(at(image, 90, 50), {250, 220, 20, 255}));  // top-right
  EXPECT_TRUE(colorNear(at(image, 90, 38), {250, 220, 20, 255}));  // 101°: inside
  EXPECT_TRUE(colorNear(at(image, 90, 35), {40, 40, 40, 255}));    // 117°: past the end
  EXPECT_TRUE(colorNear(at(image, 70, 50), {40, 40, 40, 255}));    // top-left
  EXPECT_TRUE(colorNear(at(image, 80, 28), {40, 40, 40, 255}));    // bottom
  // The arrow is checked only by this comparison; the pixels above all belong to the plain timer.
  expectMatchesReference(image, "radial30");
}

}  // namespace
}  // namespace qw::test
