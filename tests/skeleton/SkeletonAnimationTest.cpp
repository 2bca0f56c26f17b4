#include "skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "skeleton/SkeletonTestSupport.h"
#include "support/EngineTestSupport.h"

namespace qw::skel {
namespace {

class SkeletonAnimationTest : public qw::test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    test::useFixtureFolder();
  }
  SkeletonAnimation* make() {
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("basic.json", "basic.atlas", 1.0f);
    EXPECT_TRUE(node);
    return node;
  }
  // The triangle commands a draw of `node` adds.
  static std::vector<DrawCommand> drawn(SkeletonAnimation& node, DrawListRenderer& renderer) {
    node.draw(renderer, AffineTransform::identity());
    std::vector<DrawCommand> out;
    for (const DrawCommand& command : renderer.getDrawList().commands())
      if (command.kind == DrawCommand::Kind::Triangles) out.push_back(command);
    return out;
  }
};

TEST_F(SkeletonAnimationTest, MissingFilesAnswerNone) {
  test::LogCapture log;
  EXPECT_EQ(SkeletonAnimation::createWithJsonFile("nobody.json", "basic.atlas", 1.0f), nullptr);
  EXPECT_TRUE(log.contains("nobody.json"));
}

TEST_F(SkeletonAnimationTest, BatchesByTextureAndBlendMode) {
  SkeletonAnimation* node = make();
  ASSERT_TRUE(node->setSkin("red"));
  DrawListRenderer renderer;
  std::vector<DrawCommand> commands = drawn(*node, renderer);
  // Body and hat share page and blend mode; the additive arm needs its own batch.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].vertexCount, 12u);
  EXPECT_EQ(commands[0].blend, qw::BlendMode::Alpha);
  EXPECT_EQ(commands[1].vertexCount, 6u);
  EXPECT_EQ(commands[1].blend, qw::BlendMode::Additive);
  EXPECT_NE(commands[0].texture, nullptr);
  // The body's bottom-left corner: 16 x 32 centred 16 above the bone at y 10.
  const Vertex& corner = renderer.getDrawList().vertices()[commands[0].firstVertex];
  EXPECT_FLOAT_EQ(corner.position.x, -8.0f);
  EXPECT_FLOAT_EQ(corner.position.y, 10.0f);
  EXPECT_FLOAT_EQ(corner.texCoord.y, 1.0f);
}

TEST_F(SkeletonAnimationTest, TintAndOpacityReachEveryVertex) {
  SkeletonAnimation* node = make();
  node->setColor({100, 100, 150});
  node->setOpacity(128);
  DrawListRenderer renderer;
  std::vector<DrawCommand> commands = drawn(*node, renderer);
  ASSERT_FALSE(commands.empty());
  const Vertex& body = renderer.getDrawList().vertices()[commands[0].firstVertex];
  EXPECT_EQ(body.color, (Color4B{100, 100, 150, 128}));
  // The arm's slot colour (255, 128, 0) multiplies the tint.
  const Vertex& arm = renderer.getDrawList().vertices()[commands.back().firstVertex];
  EXPECT_EQ(arm.color, (Color4B{100, 50, 0, 128}));
  node->setColor({255, 255, 255});
  DrawListRenderer again;
  drawn(*node, again);
  EXPECT_EQ(again.getDrawList().vertices()[0].color.r, 255);
}

TEST_F(SkeletonAnimationTest, AdvancesWithTheFrameTime) {
  SkeletonAnimation* node = make();
  scene->addChild(node);
  ASSERT_TRUE(node->setAnimation(0, "spin", true));
  step(30);  // half a second at 60 frames a second
  EXPECT_NEAR(node->getSkeleton().findBone("root")->rotation, 50.0f, 0.01f);
  node->setTimeScale(2.0f);
  step(9);  // 0.15 s of frames, 0.3 s of animation
  EXPECT_NEAR(node->getSkeleton().findBone("root")->rotation, 80.0f, 0.01f);
}

TEST_F(SkeletonAnimationTest, ANewAnimationShowsInTheSameFrame) {
  SkeletonAnimation* node = make();
  ASSERT_TRUE(node->setAnimation(0, "lean", false));
  DrawListRenderer renderer;
  drawn(*node, renderer);
  EXPECT_NEAR(node->getSkeleton().findBone("body")->rotation, 40.0f, 0.01f);
  EXPECT_EQ(node->setAnimation(0, "nothing", true), nullptr);
  EXPECT_FALSE(node->setSkin("nobody"));
  EXPECT_FALSE(node->setMix("lean", "nothing", 0.2f));
}

TEST_F(SkeletonAnimationTest, SharesParsedDataBetweenNodes) {
  SkeletonAnimation* first = make();
  SkeletonAnimation* second = make();
  EXPECT_EQ(&first->getSkeleton().getData(), &second->getSkeleton().getData());
  ASSERT_TRUE(first->setSkin("red"));
  EXPECT_EQ(second->getSkeleton().getSkin(), nullptr);  // poses stay separate
}

}  // namespace
}  // namespace qw::skel
