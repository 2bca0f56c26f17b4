/*
 * Checks what the JSON loader builds from a skeleton file and what it refuses. Accepted text, from
 * fixture files or written inline, becomes skeleton data; some tests read its lists directly,
 * others build a Skeleton on it to see skins and keys take effect. Refused text must give a null
 * result and a log message, so a LogCapture has to exist before the call whose messages are
 * checked. The inline tests first parse a small atlas, which is moved into the parser and so
 * serves one parse only.
 */
#include <gtest/gtest.h>

#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonTestSupport.h"

namespace qw::skel {
namespace {

using test::LogCapture;

// Loading at half scale tells lengths from other numbers: the arm's x is halved, while its
// rotation must come through unchanged.
TEST(SkeletonJson, ReadsBonesSlotsSkinsAndAnimations) {
  auto data = test::loadFixture("basic.json", "basic.atlas", 0.5f);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->version, "3.8.99");
  ASSERT_EQ(data->bones.size(), 4u);
  // The find functions answer with an index into the matching list, which is why a bone's parent
  // can be compared with findBone directly.
  const BoneData& arm = data->bones[static_cast<size_t>(data->findBone("arm"))];
  EXPECT_EQ(arm.parent, data->findBone("body"));
  EXPECT_FLOAT_EQ(arm.x, 4.0f);  // lengths scaled by 0.5
  EXPECT_FLOAT_EQ(arm.rotation, -30.0f);
  EXPECT_EQ(arm.inherit, Inherit::NoScale);
  const SlotData& armSlot = data->slots[static_cast<size_t>(data->findSlot("arm"))];
  EXPECT_EQ(armSlot.blendMode, BlendMode::Additive);
  // Colour channels are kept as fractions of 255, so 128 becomes about 0.502.
  EXPECT_FLOAT_EQ(armSlot.color.g, 128.0f / 255.0f);
  ASSERT_EQ(data->skins.size(), 3u);
  ASSERT_TRUE(data->getDefaultSkin());
  EXPECT_EQ(data->getDefaultSkin()->getName(), "default");
  EXPECT_EQ(data->animations.size(), 6u);
  EXPECT_FLOAT_EQ(data->findAnimation("hop")->duration, 1.0f);
  // A duration of zero is valid: the animation is still listed and found by name.
  EXPECT_FLOAT_EQ(data->findAnimation("lean")->duration, 0.0f);

  // The arm attachment shows the body region at 4 x 12 (scaled to 2 x 6).
  Skeleton skeleton(data);
  const Slot& slot = *skeleton.findSlot("arm");
  // This has to stop the test on failure: -1 stands for an empty slot, and cast to size_t it would
  // index far past the attachments.
  ASSERT_GE(slot.attachment, 0);
  const RegionAttachment& attachment = data->attachments[static_cast<size_t>(slot.attachment)];
  EXPECT_EQ(attachment.path, "body");
  // Offsets are x, y pairs starting bottom-left, then top-left. A scaled width of 2 centred on the
  // bone puts the left edge at -1; the top edge at 6, with a height of 6, means the picture stands
  // on the bone's height instead of being centred there.
  EXPECT_FLOAT_EQ(attachment.offsets[0], -1.0f);
  EXPECT_FLOAT_EQ(attachment.offsets[3], 6.0f);
}

TEST(SkeletonJson, SkinsSwapAttachmentsAndKeepTheDefaultOnes) {
  auto data = test::loadFixture("basic.json", "basic.atlas");
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  // A reference, not a copy: the checks below read the same slot again after each change of skin
  // or attachment.
  Slot& hat = *skeleton.findSlot("hat");
  EXPECT_EQ(hat.attachment, -1);  // no skin worn: the default skin has no hat
  ASSERT_TRUE(skeleton.setSkin("red"));
  ASSERT_GE(hat.attachment, 0);
  EXPECT_EQ(data->attachments[static_cast<size_t>(hat.attachment)].path, "hat-red");
  EXPECT_GE(skeleton.findSlot("body")->attachment, 0);  // from the default skin
  ASSERT_TRUE(skeleton.setSkin("blue"));
  const RegionAttachment& blue = data->attachments[static_cast<size_t>(hat.attachment)];
  EXPECT_EQ(blue.path, "hat-blue");
  EXPECT_FLOAT_EQ(blue.color.r, 128.0f / 255.0f);

  LogCapture log;
  EXPECT_FALSE(skeleton.setSkin("green"));
  EXPECT_TRUE(log.contains("no skin named 'green'"));
  // A refused skin name must leave the skin already worn in place.
  EXPECT_EQ(skeleton.getSkin()->getName(), "blue");
  EXPECT_FALSE(skeleton.setAttachment("tail", "hat"));
  EXPECT_TRUE(log.contains("no slot named 'tail'"));
  EXPECT_FALSE(skeleton.setAttachment("hat", "crown"));
  // True here means that the request was carried out, not that the slot now shows a picture: the
  // check below finds it empty.
  EXPECT_TRUE(skeleton.setAttachment("hat", ""));
  EXPECT_EQ(hat.attachment, -1);
}

// Covers the older layout, where skins are an object keyed by name and a curve is an array of four
// control values. The attachment gives no path, so its own name "r" has to find the atlas region.
TEST(SkeletonJson, OlderSkinObjectAndCurveArray) {
  auto atlas = Atlas::parse("p.png\nsize: 4, 4\nr\n  xy: 0, 0\n  size: 4, 4\n", "", "p.atlas");
  ASSERT_TRUE(atlas);
  const char* text = R"({
    "bones": [ { "name": "root" } ],
    "slots": [ { "name": "s", "bone": "root", "attachment": "r" } ],
    "skins": { "default": { "s": { "r": { "width": 4, "height": 4 } } }, "other": {} },
    "animations": { "a": { "bones": { "root": { "rotate": [
      { "time": 0, "angle": 0, "curve": [ 0.3333333, 0, 0.6666667, 1 ] }, { "time": 1, "angle": 10 } ] } } } } })";
  auto data = SkeletonJson::parse(text, std::move(*atlas), 1.0f, "old.json");
  ASSERT_TRUE(data);
  // The skin without any attachments counts too.
  EXPECT_EQ(data->skins.size(), 2u);
  Skeleton skeleton(data);
  EXPECT_GE(skeleton.findSlot("s")->attachment, 0);
  // apply writes the bone's local rotation, so no world update is needed before reading it.
  data->findAnimation("a")->apply(skeleton, 0.25f);
  // The control points at one third and two thirds make the curve's time run evenly, leaving 3t^2
  // - 2t^3 for the value. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10 degrees. A
  // straight line would give 2.5.
  EXPECT_NEAR(skeleton.findBone("root")->rotation, 1.5625f, 1e-3f);
}

TEST(SkeletonJson, MissingFilesAreReported) {
  // Needed so that the existing half of each pair is found and only the absent file can cause the
  // failure.
  test::useFixtureFolder();
  LogCapture log;
  EXPECT_EQ(SkeletonJson::load("absent.json", "basic.atlas", 1.0f), nullptr);
  EXPECT_TRUE(log.contains("absent.json: file not found"));
  EXPECT_EQ(SkeletonJson::load("basic.json", "absent.atlas", 1.0f), nullptr);
  EXPECT_TRUE(log.contains("absent.atlas: file not found"));
}

// One refused input. The name becomes the end of the test's name, so it must be unique and use
// only letters, digits and underscores; the message is a piece of the expected log line, not the
// whole of it.
struct BadSkeleton {
  const char* name;
  const char* json;
  const char* message;
};

class SkeletonJsonRefuses : public ::testing::TestWithParam<BadSkeleton> {};

TEST_P(SkeletonJsonRefuses, WithAMessage) {
  // Built anew for every case because parse takes it over. The region must be called "r": the mesh
  // cases name it as their path and have to get past the atlas lookup to reach the mistake they
  // are about.
  auto atlas = Atlas::parse("p.png\nsize: 4, 4\nr\n  xy: 0, 0\n  size: 4, 4\n", "", "p.atlas");
  ASSERT_TRUE(atlas);
  LogCapture log;
  EXPECT_EQ(SkeletonJson::parse(GetParam().json, std::move(*atlas), 1.0f, "bad.json"), nullptr);
  // Stops the test before the lines below index an empty list.
  ASSERT_FALSE(log.lines.empty());
  // Only the first logged line counts, and it must name both the source and the mistake.
  EXPECT_NE(log.lines[0].find("bad.json"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find(GetParam().message), std::string::npos) << log.lines[0];
}

// These pieces join with neighbouring string literals and hold neither the outer braces nor a
// separating comma, so the cases add both. SLOTS refers to the bone "root" and therefore needs
// BONES before it.
#define BONES R"("bones": [ { "name": "root" } ])"
#define SLOTS R"("slots": [ { "name": "s", "bone": "root" } ])"

// A new case should hold a single mistake, or an earlier check may answer first. Some depend on
// counts: a triangle naming vertex 3 when three vertices end at 2, or a slot moved by 5 in a list
// of one. The weighted mesh has one vertex but five numbers, read as one bone, bone index 7, x, y
// and weight, and only bone 0 exists. 1e300 is proper JSON but too large for a float.
INSTANTIATE_TEST_SUITE_P(
    SkeletonJson, SkeletonJsonRefuses,
    ::testing::Values(
        BadSkeleton{"not_json", "{ \"bones\": [", "not valid JSON"},
        BadSkeleton{"array_root", "[]", "top level is not an object"},
        BadSkeleton{"unknown_parent", R"({ "bones": [ { "name": "a", "parent": "ghost" } ] })",
                    "unknown parent bone 'ghost'"},
        BadSkeleton{"bone_twice", R"({ "bones": [ { "name": "a" }, { "name": "a" } ] })", "defined twice"},
        BadSkeleton{"bad_inherit", R"({ "bones": [ { "name": "a", "transform": "sideways" } ] })",
                    "unknown inherit mode"},
        BadSkeleton{"text_for_number", R"({ "bones": [ { "name": "a", "x": "far" } ] })",
                    "'x' is not a number"},
        BadSkeleton{"slot_unknown_bone", R"({ "slots": [ { "name": "s", "bone": "ghost" } ] })",
                    "slot 's' has an unknown bone 'ghost'"},
        BadSkeleton{"bad_colour",
                    "{" BONES R"(, "slots": [ { "name": "s", "bone": "root", "color": "fz" } ] })",
                    "bad colour"},
        BadSkeleton{"skin_unknown_slot",
                    "{" BONES "," SLOTS R"(, "skins": [ { "name": "k", "attachments": { "t": {} } } ] })",
                    "unknown slot 't'"},
        BadSkeleton{"missing_region",
                    "{" BONES "," SLOTS
                    R"(, "skins": [ { "name": "k", "attachments": { "s": { "gone": {} } } } ] })",
                    "region 'gone' is not in the atlas"},
        BadSkeleton{
            "unknown_attachment_type",
            "{" BONES "," SLOTS
            R"(, "skins": [ { "name": "k", "attachments": { "s": { "r": { "type": "blob" } } } } ] })",
            "unknown type 'blob'"},
        BadSkeleton{"animation_unknown_bone",
                    "{" BONES R"(, "animations": { "a": { "bones": { "ghost": {} } } } })",
                    "animation 'a' names an unknown bone 'ghost'"},
        BadSkeleton{"animation_unknown_slot",
                    "{" BONES R"(, "animations": { "a": { "slots": { "ghost": {} } } } })",
                    "unknown slot 'ghost'"},
        BadSkeleton{
            "keys_out_of_order",
            "{" BONES
            R"(, "animations": { "a": { "bones": { "root": { "rotate": [ { "time": 1 }, { "time": 0.5 } ] } } } } })",
            "out of time order"},
        BadSkeleton{"unknown_timeline",
                    "{" BONES
                    R"(, "animations": { "a": { "bones": { "root": { "wobble": [ { "time": 1 } ] } } } } })",
                    "unknown bone timeline"},
        BadSkeleton{
            "bad_curve",
            "{" BONES
            R"(, "animations": { "a": { "bones": { "root": { "rotate": [ { "curve": [1, 2] }, { "time": 1 } ] } } } } })",
            "four values"},
        BadSkeleton{
            "draw_order_overflow",
            "{" BONES "," SLOTS
            R"(, "animations": { "a": { "drawOrder": [ { "offsets": [ { "slot": "s", "offset": 5 } ] } ] } } })",
            "out of range"},
        BadSkeleton{"huge_number", R"({ "bones": [ { "name": "a", "x": 1e300 } ] })", "out of range"},
        BadSkeleton{
            "mesh_triangle_past_the_vertices",
            "{" BONES "," SLOTS
            R"(, "skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "mesh", "path": "r",
                    "uvs": [0,0, 1,0, 0,1], "triangles": [0, 1, 3], "vertices": [0,0, 1,0, 0,1] } } } } ] })",
            "names a vertex that does not exist"},
        BadSkeleton{
            "weighted_mesh_unknown_bone",
            "{" BONES "," SLOTS
            R"(, "skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "mesh", "path": "r",
                    "uvs": [0,0], "triangles": [], "vertices": [1, 7, 0, 0, 1] } } } } ] })",
            "names a bone that does not exist"},
        BadSkeleton{"linked_mesh_without_parent",
                    "{" BONES "," SLOTS
                    R"(, "skins": [ { "name": "default", "attachments": { "s": { "m": { "type": "linkedmesh",
                    "path": "r", "parent": "ghost" } } } } ] })",
                    "parent mesh 'ghost' not found"},
        BadSkeleton{"ik_unknown_target",
                    "{" BONES R"(, "ik": [ { "name": "k", "bones": ["root"], "target": "ghost" } ] })",
                    "unknown bone 'ghost'"},
        BadSkeleton{"ik_targets_itself",
                    "{" BONES R"(, "ik": [ { "name": "k", "bones": ["root"], "target": "root" } ] })",
                    "targets one of its own bones"},
        BadSkeleton{"ik_chain_not_parent_and_child",
                    R"({ "bones": [ { "name": "a" }, { "name": "b" }, { "name": "t" } ],
                    "ik": [ { "name": "k", "bones": ["a", "b"], "target": "t" } ] })",
                    "not a child of the first"},
        BadSkeleton{"ik_timeline_unknown_constraint",
                    "{" BONES R"(, "animations": { "a": { "ik": { "ghost": [ { "mix": 1 } ] } } } })",
                    "unknown constraint 'ghost'"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

#undef BONES
#undef SLOTS

TEST(SkeletonJson, MeshesMapTheirImageThroughTrimAndRotation) {
  auto data = test::loadFixture("limbs.json", "basic.atlas");
  ASSERT_TRUE(data);
  // limb, flag, patch and the linked patch2, which has an entry of its own.
  ASSERT_EQ(data->meshes.size(), 4u);
  const Skin* skin = data->getDefaultSkin();
  const int limbSlot = data->findSlot("limb"), patchSlot = data->findSlot("patch");
  // findAttachment gives a handle, which data->mesh turns into the mesh itself.
  const MeshAttachment* limb = data->mesh(skin->findAttachment(limbSlot, "limb"));
  ASSERT_TRUE(limb);
  EXPECT_TRUE(limb->isWeighted());
  EXPECT_EQ(limb->vertexCount(), 6u);
  // The four end vertices have one weight each and the two at the elbow have two: 4 + 4 = 8.
  EXPECT_EQ(limb->deformLength(), 16u);  // eight weights, two offsets each
  EXPECT_EQ(limb->triangles.size(), 12u);
  // "body" fills the page's left 16 x 32 pixels of 64 x 32, upright.
  EXPECT_FLOAT_EQ(limb->uvs[2], 0.0f);
  EXPECT_FLOAT_EQ(limb->uvs[3], 0.0f);
  // The fifth vertex is the region's bottom-right corner: 16 / 64 across and 32 / 32 down, as v
  // grows downwards.
  EXPECT_FLOAT_EQ(limb->uvs[8], 0.25f);
  EXPECT_FLOAT_EQ(limb->uvs[9], 1.0f);

  // The patch's texture coordinates are the corners of the trimmed, turned
  // "hat-red" region, so they must land where the region attachment puts
  // the same corners.
  const MeshAttachment* patch = data->mesh(skin->findAttachment(patchSlot, "patch"));
  ASSERT_TRUE(patch);
  RegionAttachment region;
  region.width = 20;
  region.height = 10;
  // This call fills the region's uvs, so it must come before the comparison. Both sides list their
  // corners from the bottom-left, then top-left, top-right and bottom-right.
  region.updateOffsets(*data->atlas.findRegion("hat-red"));
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(patch->uvs[static_cast<size_t>(i)], region.uvs[i], 1e-5f) << i;

  // The linked mesh keeps the patch's shape with its own upright image.
  const MeshAttachment* linked = data->mesh(skin->findAttachment(patchSlot, "patch2"));
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->triangles, patch->triangles);
  EXPECT_EQ(linked->vertices, patch->vertices);
  // deformParent is a plain index into the meshes, while a handle has kMeshHandle added, hence the
  // subtraction.
  EXPECT_EQ(linked->deformParent, skin->findAttachment(patchSlot, "patch") - kMeshHandle);
  // The linked image starts halfway across the page and covers a quarter of it each way, so the
  // mesh's own (0.1, 0.9) lands at (0.525, 0.225).
  EXPECT_NEAR(linked->uvs[0], 0.5f + 0.1f * 0.25f, 1e-5f);
  EXPECT_NEAR(linked->uvs[1], 0.9f * 0.25f, 1e-5f);
}

TEST(SkeletonJson, ReportsWhatItDropsOnceWithCounts) {
  test::useFixtureFolder();
  LogCapture log;
  auto data = SkeletonJson::load("twocolor.json", "basic.atlas", 1.0f);
  ASSERT_TRUE(data) << "a skeleton with two-colour tint must still load";
  // Everything dropped is gathered in one line, so the parts below can all be looked for in the
  // first.
  ASSERT_EQ(log.lines.size(), 1u);
  // The comma after "path constraint" belongs to the check: it makes sure that a count of one is
  // written in the singular.
  for (const char* part : {"twocolor.json", "1 two-colour tint slot", "1 path constraint,", "2 events",
                           "1 clipping attachment", "1 two-colour tint timeline", "1 event key"})
    EXPECT_NE(log.lines[0].find(part), std::string::npos) << part << " in " << log.lines[0];
  // The animation stays listed even though all of its keys were dropped.
  ASSERT_EQ(data->animations.size(), 1u);
  EXPECT_FLOAT_EQ(data->animations[0].duration, 0.0f);  // nothing it keys is applied
}

TEST(SkeletonJson, BinaryFilesAreNamedAsSuch) {
  auto atlas = Atlas::parse("p.png\nsize: 4, 4\nr\n  xy: 0, 0\n  size: 4, 4\n", "", "p.atlas");
  ASSERT_TRUE(atlas);
  LogCapture log;
  // The length is passed because the data holds a zero byte, where a string built from the pointer
  // alone would end.
  const std::string binary("\x93\x1f\x07hash\x00\x054.2.1", 14);
  EXPECT_EQ(SkeletonJson::parse(binary, std::move(*atlas), 1.0f, "hero.skel"), nullptr);
  // Binary input is expected to get a message of its own, not the "not valid JSON" one used for
  // broken text.
  EXPECT_TRUE(log.contains("hero.skel: binary skeleton files are not read"));
}

}  // namespace
}  // namespace qw::skel
