#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Renderer.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonTestSupport.h"
#include "support/EngineTestSupport.h"
#include "support/TempFolder.h"

namespace qw::skel {
namespace {

class SkeletonAnimationTest : public qw::test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    test::useFixtureFolder();
  }
  SkeletonAnimation* make(const std::string& json = "basic.json", const std::string& atlas = "basic.atlas") {
    SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    EXPECT_TRUE(node);
    return node;
  }
  // The commands a draw of `node` adds.
  static const std::vector<DrawCommand>& drawn(SkeletonAnimation& node, DrawListRenderer& renderer) {
    node.draw(renderer, AffineTransform::identity());
    return renderer.getDrawList().commands();
  }
};

// Where a corner of a quad (0 or 1 across, 0 or 1 up) shows its texture, in
// pixels: a picture stored rotated lies a quarter turn clockwise in the page.
Vec2 texturePixelAt(const DrawCommand& quad, int across, int up) {
  const float w = quad.textureRect.size.width, h = quad.textureRect.size.height;
  if (quad.flipX) across = 1 - across;
  if (quad.flipY) up = 1 - up;
  const float x = static_cast<float>(across) * w, yDown = static_cast<float>(1 - up) * h;
  const Vec2 stored = quad.rotated ? Vec2{h - yDown, x} : Vec2{x, yDown};
  return quad.textureRect.origin + stored;
}

TEST_F(SkeletonAnimationTest, MissingFilesAnswerNone) {
  test::LogCapture log;
  EXPECT_EQ(SkeletonAnimation::createWithJsonFile("nobody.json", "basic.atlas", 1.0f), nullptr);
  EXPECT_TRUE(log.contains("nobody.json"));
}

// Every region becomes one quad that puts each corner of its picture where
// the attachment's corner is, upright and packed turned alike, through any
// pose and node transform.
TEST_F(SkeletonAnimationTest, EachRegionIsAQuadOverTheAttachmentsCorners) {
  struct Case {
    const char* skin;
    const char* animation;
    AffineTransform nodeToWorld;
  };
  const Case cases[] = {
      {"red", "", AffineTransform::identity()},  // the red hat is packed turned and trimmed
      {"blue", "", AffineTransform::identity()},
      {"red", "lean", {0.8f, 0.6f, -1.2f, 1.6f, 30.0f, 40.0f}},  // turned and sheared
      {"red", "wave", {-2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}},    // mirrored
  };
  for (const Case& c : cases) {
    SkeletonAnimation* node = make();
    ASSERT_TRUE(node->setSkin(c.skin));
    if (c.animation[0]) {
      ASSERT_TRUE(node->setAnimation(0, c.animation, false));
    }
    node->update(0.5f);
    DrawListRenderer renderer;
    node->draw(renderer, c.nodeToWorld);
    const std::vector<DrawCommand>& commands = renderer.getDrawList().commands();
    const Skeleton& skeleton = node->getSkeleton();
    const SkeletonData& data = skeleton.getData();
    ASSERT_EQ(commands.size(), 3u) << c.skin;
    for (size_t i = 0; i < commands.size(); ++i) {
      const DrawCommand& quad = commands[i];
      ASSERT_EQ(quad.kind, DrawCommand::Kind::Quad);
      ASSERT_NE(quad.texture, nullptr);
      const Slot& slot = skeleton.getSlots()[static_cast<size_t>(skeleton.getDrawOrder()[i])];
      const RegionAttachment& attachment = data.attachments[static_cast<size_t>(slot.attachment)];
      const Bone& bone = skeleton.getBones()[static_cast<size_t>(slot.data->bone)];
      float world[8];
      attachment.computeWorldVertices(bone.a, bone.b, bone.c, bone.d, bone.worldX, bone.worldY, world);
      // Bottom-left, top-left, top-right, bottom-right, as the attachment lists them.
      const int corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      for (int k = 0; k < 4; ++k) {
        const Vec2 inQuad{quad.quad.origin.x + static_cast<float>(corners[k][0]) * quad.quad.size.width,
                          quad.quad.origin.y + static_cast<float>(corners[k][1]) * quad.quad.size.height};
        const Vec2 expected = c.nodeToWorld.apply({world[2 * k], world[2 * k + 1]});
        const Vec2 shown = quad.transform.apply(inQuad);
        EXPECT_NEAR(shown.x, expected.x, 1e-3f) << c.skin << " " << attachment.name << " corner " << k;
        EXPECT_NEAR(shown.y, expected.y, 1e-3f) << c.skin << " " << attachment.name << " corner " << k;
        const Vec2 texel = texturePixelAt(quad, corners[k][0], corners[k][1]);
        EXPECT_FLOAT_EQ(texel.x / static_cast<float>(quad.texture->getPixelsWide()), attachment.uvs[2 * k])
            << c.skin << " " << attachment.name << " corner " << k;
        EXPECT_FLOAT_EQ(texel.y / static_cast<float>(quad.texture->getPixelsHigh()),
                        attachment.uvs[2 * k + 1])
            << c.skin << " " << attachment.name << " corner " << k;
      }
    }
  }
}

TEST_F(SkeletonAnimationTest, QuadsFollowTheDrawOrderWithTheirBlendModes) {
  SkeletonAnimation* node = make();
  ASSERT_TRUE(node->setSkin("red"));
  DrawListRenderer renderer;
  const std::vector<DrawCommand>& commands = drawn(*node, renderer);
  ASSERT_EQ(commands.size(), 3u);
  // Body, hat, then the additive arm; the body 16 x 32 from (-8, 10), the
  // whole of its 16 x 32 pixels at the page's corner.
  EXPECT_EQ(commands[0].blend, qw::BlendMode::Alpha);
  EXPECT_EQ(commands[1].blend, qw::BlendMode::Alpha);
  EXPECT_EQ(commands[2].blend, qw::BlendMode::Additive);
  EXPECT_FALSE(commands[0].rotated);
  EXPECT_TRUE(commands[1].rotated);
  EXPECT_EQ(commands[0].textureRect, (Rect{0, 0, 16, 32}));
  EXPECT_EQ(commands[1].textureRect, (Rect{16, 0, 16, 8}));
  const Vec2 bottomLeft = commands[0].transform.apply(commands[0].quad.origin);
  EXPECT_FLOAT_EQ(bottomLeft.x, -8.0f);
  EXPECT_FLOAT_EQ(bottomLeft.y, 10.0f);

  ASSERT_TRUE(node->setAnimation(0, "shuffle", false));
  node->update(0.5f);  // the body moves two places forward: hat, arm, body
  DrawListRenderer shuffled;
  const std::vector<DrawCommand>& after = drawn(*node, shuffled);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_TRUE(after[0].rotated);
  EXPECT_EQ(after[1].blend, qw::BlendMode::Additive);
  EXPECT_EQ(after[2].textureRect, (Rect{0, 0, 16, 32}));
}

TEST_F(SkeletonAnimationTest, TintAndOpacityReachEveryPiece) {
  SkeletonAnimation* node = make();
  node->setColor({100, 100, 150});
  node->setOpacity(128);
  DrawListRenderer renderer;
  const std::vector<DrawCommand>& commands = drawn(*node, renderer);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].color, (Color4B{100, 100, 150, 128}));
  // The arm's slot colour (255, 128, 0) multiplies the tint.
  EXPECT_EQ(commands[1].color, (Color4B{100, 50, 0, 128}));
  node->setColor({255, 255, 255});
  DrawListRenderer again;
  EXPECT_EQ(drawn(*node, again)[0].color.r, 255);
}

// A page image of another size than its atlas says puts regions between
// pixels, which a quad's whole-pixel rectangle would move: those stay
// triangles with the attachment's own texture coordinates.
TEST_F(SkeletonAnimationTest, RegionsBetweenTexturePixelsStayTriangles) {
  const qw::test::TempFolder scratch("skeleton-odd-page");
  const std::filesystem::path& folder = scratch.path();
  std::filesystem::copy_file(test::fixturePath("basic.png"), folder / "basic.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(test::fixturePath("basic.json"), folder / "odd.json",
                             std::filesystem::copy_options::overwrite_existing);
  {
    std::ofstream atlas(folder / "odd.atlas");
    atlas
        << "\nbasic.png\nsize: 96,48\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
           "body\n  rotate: false\n  xy: 0, 0\n  size: 16, 32\n  orig: 16, 32\n  offset: 0, 0\n  index: -1\n"
           "hat-red\n  rotate: true\n  xy: 16, 0\n  size: 16, 8\n  orig: 20, 10\n  offset: 2, 1\n  index: "
           "-1\n"
           "hat-blue\n  rotate: false\n  xy: 32, 0\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n  index: "
           "-1\n";
  }
  FileUtils& files = *FileUtils::getInstance();
  const std::vector<std::string> searchPaths = files.getSearchPaths();
  files.addSearchPath(folder.string());
  SkeletonAnimation* node = make("odd.json", "odd.atlas");
  files.setSearchPaths(searchPaths);
  ASSERT_TRUE(node);
  DrawListRenderer renderer;
  const std::vector<DrawCommand>& commands = drawn(*node, renderer);
  // The body, then the additive arm: one batch each.
  ASSERT_EQ(commands.size(), 2u);
  ASSERT_EQ(commands[0].kind, DrawCommand::Kind::Triangles);
  ASSERT_EQ(commands[0].vertexCount, 6u);
  const Vertex& corner = renderer.getDrawList().vertices()[commands[0].firstVertex];
  EXPECT_FLOAT_EQ(corner.position.x, -8.0f);
  EXPECT_FLOAT_EQ(corner.texCoord.y, 32.0f / 48.0f);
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

// Meshes draw as their own triangles, posed and deformed, in one batch per
// page; the bounds take in every posed vertex.
TEST_F(SkeletonAnimationTest, MeshesDrawAsPosedTriangles) {
  SkeletonAnimation* node = make("limbs.json", "basic.atlas");
  ASSERT_TRUE(node);
  node->setAnimation(0, "flap", false);
  node->update(0.5f);
  DrawListRenderer renderer;
  const std::vector<DrawCommand>& commands = drawn(*node, renderer);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(commands[0].vertexCount, 12u + 6u + 6u);
  const std::vector<Vertex>& vertices = renderer.getDrawList().vertices();
  // The flag's third vertex (its second triangle's second corner) has risen
  // halfway: 8 + 4 * 0.5.
  EXPECT_NEAR(vertices[commands[0].firstVertex + 12 + 4].position.y, 10.0f, 1e-4f);
  const Rect bounds = node->getSkeletonBounds();
  EXPECT_NEAR(bounds.origin.y + bounds.size.height, 10.0f, 1e-4f);
  EXPECT_NEAR(bounds.origin.x + bounds.size.width, 38.0f, 1e-4f);
}

}  // namespace
}  // namespace qw::skel
