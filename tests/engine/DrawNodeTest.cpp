// Draw node: textured triangle lists with repeat wrapping (image test),
// segments and colour tint.

#include <gtest/gtest.h>

#include "engine/DrawNode.h"
#include "engine/RenderTestSupport.h"
#include "engine/Sprite.h"

namespace qw::test {
namespace {

class DrawNodeTest : public RenderTest {
 protected:
  Texture* checker() {
    // Two by two squares of 8 pixels: white top-left and bottom-right, black
    // elsewhere. (SDL's software triangles sample textures of a few pixels
    // wrongly, so the squares are not single pixels.)
    Image image(16, 16, {0, 0, 0, 255});
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if ((x / 8 + y / 8) % 2 == 0) image.setPixel(x, y, {255, 255, 255, 255});
      }
    }
    Texture* texture = Texture::createWithImage(image, "checker");
    texture->setFilter(Texture::Filter::Nearest);
    return texture;
  }

  // A quad 120 x 120 at (20, 20) whose texture coordinates run 0..repeats.
  static std::vector<Vertex> quad(float repeats) {
    constexpr Color4B w{255, 255, 255, 255};
    Vertex bl{{20, 20}, {0, repeats}, w};
    Vertex br{{140, 20}, {repeats, repeats}, w};
    Vertex tr{{140, 140}, {repeats, 0}, w};
    Vertex tl{{20, 140}, {0, 0}, w};
    return {bl, br, tr, bl, tr, tl};
  }
};

TEST_F(DrawNodeTest, RepeatingTextureTiles) {
  Texture* texture = checker();
  texture->setWrap(Texture::Wrap::Repeat);
  DrawNode* node = DrawNode::create();
  node->drawTriangles(quad(3.0f), texture);
  scene_->addChild(node);
  Image image = frame();
  // Three repetitions of a 2 x 2 checker: squares of 20 points, alternating.
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      float x = 30.0f + 20.0f * static_cast<float>(i);
      float y = 130.0f - 20.0f * static_cast<float>(j);
      Color4B expected = (i + j) % 2 == 0 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 255};
      EXPECT_TRUE(colorNear(at(image, x, y), expected)) << i << ", " << j;
    }
  }
  expectMatchesReference(image, "repeat");
}

TEST_F(DrawNodeTest, ClampedTextureStretchesTheEdgeInstead) {
  DrawNode* node = DrawNode::create();
  node->drawTriangles(quad(3.0f), checker());  // no repeat: coordinates past 1 clamp
  scene_->addChild(node);
  Image image = frame();
  // The second square of the top row would be black if the texture tiled.
  EXPECT_FALSE(colorNear(at(image, 30, 110), Color4B{255, 255, 255, 255}) &&
               colorNear(at(image, 50, 130), Color4B{0, 0, 0, 255}) &&
               colorNear(at(image, 70, 130), Color4B{255, 255, 255, 255}));
}

TEST_F(DrawNodeTest, SegmentsDotsAndTint) {
  DrawNode* node = DrawNode::create();
  node->drawSegment({20, 80}, {140, 80}, 5.0f, {1, 1, 1, 1});
  node->drawDot({80, 130}, 8.0f, {0, 1, 0, 1});
  node->setColor({255, 0, 0});
  scene_->addChild(node);
  Image image = frame();
  EXPECT_TRUE(colorNear(at(image, 80, 80), {255, 0, 0, 255}));
  EXPECT_TRUE(colorNear(at(image, 80, 84), {255, 0, 0, 255}));
  EXPECT_TRUE(colorNear(at(image, 80, 87), {40, 40, 40, 255}));  // past the radius
  EXPECT_TRUE(colorNear(at(image, 16, 80), {255, 0, 0, 255}));   // the round end
  EXPECT_TRUE(colorNear(at(image, 80, 130), {0, 0, 0, 255}));    // green tinted red: black
  node->clear();
  EXPECT_EQ(node->getVertexCount(), 0u);
}

}  // namespace
}  // namespace qw::test
