// The game's own skeleton files, as the asset pipeline builds them: every
// name the screens ask for exists and the characters really differ.

#include <gtest/gtest.h>

#include <set>

#include "engine/Renderer.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonTestSupport.h"

namespace qw::skel {
namespace {

class GameSkeletons : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::getInstance()->addSearchPath(QUIZWAY_ASSETS_DIR); }
};

TEST_F(GameSkeletons, CharacterHasEverySkinAndAnimationTheScreensUse) {
  auto data = SkeletonJson::load("Spine/main character.json", "Spine/iphone6/main character.atlas", 0.4f);
  ASSERT_TRUE(data);
  for (const char* name :
       {"dance 1", "dance 2", "dance 3", "dance 4", "dance 5", "dance 6", "sad2", "yes", "no"}) {
    const Animation* animation = data->findAnimation(name);
    ASSERT_TRUE(animation) << name;
    EXPECT_GT(animation->duration, 0.3f) << name;
  }
  // Each skin is a different character: no two wear the same pictures and tints.
  std::set<std::vector<std::string>> looks;
  for (int i = 1; i <= 27; ++i) {
    const Skin* skin = data->findSkin("skin" + std::to_string(i));
    ASSERT_TRUE(skin) << i;
    std::vector<std::string> look;
    for (const auto& [key, index] : skin->entries()) {
      const RegionAttachment& a = data->attachments[static_cast<size_t>(index)];
      look.push_back(a.path + "/" + std::to_string(a.color.r) + std::to_string(a.color.g) +
                     std::to_string(a.color.b));
    }
    looks.insert(look);
  }
  EXPECT_EQ(looks.size(), 27u);
  EXPECT_EQ(data->findSkin("skin28"), nullptr);
}

TEST_F(GameSkeletons, DancesDifferFromEachOther) {
  auto data = SkeletonJson::load("Spine/main character.json", "Spine/iphone6/main character.atlas", 1.0f);
  ASSERT_TRUE(data);
  // Sample each dance over its loop; the poses of any two differ somewhere.
  std::vector<std::vector<float>> traces;
  for (int d = 1; d <= 6; ++d) {
    const Animation* dance = data->findAnimation("dance " + std::to_string(d));
    ASSERT_TRUE(dance);
    Skeleton skeleton(data);
    std::vector<float> trace;
    for (int i = 0; i < 8; ++i) {
      skeleton.setToSetupPose();
      dance->apply(skeleton, dance->duration * static_cast<float>(i) / 8.0f);
      for (const Bone& bone : skeleton.getBones()) trace.insert(trace.end(), {bone.rotation, bone.x, bone.y});
    }
    traces.push_back(trace);
  }
  for (size_t a = 0; a < traces.size(); ++a)
    for (size_t b = a + 1; b < traces.size(); ++b) {
      float difference = 0;
      for (size_t i = 0; i < traces[a].size(); ++i) difference += std::fabs(traces[a][i] - traces[b][i]);
      EXPECT_GT(difference, 100.0f) << "dance " << a + 1 << " and dance " << b + 1;
    }
}

TEST_F(GameSkeletons, EveryCharacterDrawsAndTheLogoEndsAssembled) {
  SkeletonAnimation* character = SkeletonAnimation::createWithJsonFile(
      "Spine/main character.json", "Spine/iphone6/main character.atlas", 0.4f);
  ASSERT_TRUE(character);
  for (int i = 1; i <= 27; ++i) {
    ASSERT_TRUE(character->setSkin("skin" + std::to_string(i)));
    DrawListRenderer renderer;
    character->draw(renderer, AffineTransform::identity());
    // Head, torso, two arms, hands, legs and feet, eyes, mouth at least.
    EXPECT_GE(renderer.getDrawList().commands().size(), 12u) << i;
    const Rect bounds = character->getSkeletonBounds();
    EXPECT_NEAR(bounds.getMinY(), 0.0f, 8.0f) << i;  // standing on the node's origin
    EXPECT_GT(bounds.size.height, 80.0f) << i;       // about 260 units at 0.4
  }

  SkeletonAnimation* logo =
      SkeletonAnimation::createWithJsonFile("Spine/logo.json", "Spine/iphone6/logo.atlas", 0.4f);
  ASSERT_TRUE(logo);
  ASSERT_TRUE(logo->setAnimation(0, "animation", false));
  logo->update(10.0f);
  for (int i = 1; i <= 7; ++i) {
    const Bone& letter = *logo->getSkeleton().findBone("letter_" + std::to_string(i));
    EXPECT_NEAR(letter.y, 0.0f, 1e-3f) << i;
    EXPECT_NEAR(letter.scaleX, 1.0f, 1e-3f) << i;
  }
  EXPECT_TRUE(logo->getCurrent()->isComplete());
}

}  // namespace
}  // namespace qw::skel
