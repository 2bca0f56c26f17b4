/*
 * Checks that atlas text becomes pages and regions with the right texture coordinates, in both the
 * older and the newer form, and that malformed text is refused with a logged reason. The first
 * tests load fixture files, while the rest parse inline strings. The refusal cases share one
 * parameterised test that runs once for each table row.
 */
#include <gtest/gtest.h>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonTestSupport.h"

namespace qw::skel {
namespace {

using test::LogCapture;

TEST(Atlas, ReadsTheOlderFormWithRotatedAndTrimmedRegions) {
  // Comes before the load, which names the file without a folder; the image path expected below
  // lies in this folder.
  test::useFixtureFolder();
  std::optional<Atlas> atlas = Atlas::load("basic.atlas");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages().size(), 1u);
  const AtlasPage& page = atlas->pages()[0];
  EXPECT_EQ(page.name, "basic.png");
  EXPECT_EQ(page.imagePath, std::string(QUIZWAY_TEST_FIXTURES) + "/skeleton/basic.png");
  EXPECT_EQ(page.width, 64);
  EXPECT_EQ(page.height, 32);
  EXPECT_TRUE(page.linearFilter);
  EXPECT_FALSE(page.premultipliedAlpha);
  ASSERT_EQ(atlas->regions().size(), 3u);

  const AtlasRegion* body = atlas->findRegion("body");
  ASSERT_TRUE(body);
  EXPECT_FLOAT_EQ(body->u, 0.0f);
  EXPECT_FLOAT_EQ(body->v, 0.0f);
  EXPECT_FLOAT_EQ(body->u2, 16.0f / 64.0f);
  EXPECT_FLOAT_EQ(body->v2, 1.0f);

  // Rotated: 16 x 8 pixels stored as 8 x 16 in the page.
  const AtlasRegion* hat = atlas->findRegion("hat-red");
  // Width and height stay those of the upright picture, while u and v span the turned area: 8
  // pixels across, from 16 to 24 of 64, and 16 down, to 16 of 32. The original size and offsets
  // describe the 20 x 10 picture before trimming.
  ASSERT_TRUE(hat);
  EXPECT_EQ(hat->degrees, 90);
  EXPECT_EQ(hat->width, 16);
  EXPECT_EQ(hat->height, 8);
  EXPECT_FLOAT_EQ(hat->u, 16.0f / 64.0f);
  EXPECT_FLOAT_EQ(hat->u2, 24.0f / 64.0f);
  EXPECT_FLOAT_EQ(hat->v2, 16.0f / 32.0f);
  EXPECT_EQ(hat->originalWidth, 20);
  EXPECT_EQ(hat->originalHeight, 10);
  EXPECT_FLOAT_EQ(hat->offsetX, 2.0f);
  EXPECT_FLOAT_EQ(hat->offsetY, 1.0f);
  EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

// The hat must come out with the same rotation, original size and x offset as in the older form,
// though the page differs in width, filter and alpha.
TEST(Atlas, ReadsTheNewerFormLikeTheOlder) {
  test::useFixtureFolder();
  std::optional<Atlas> newer = Atlas::load("newform.atlas");
  ASSERT_TRUE(newer);
  const AtlasPage& page = newer->pages()[0];
  EXPECT_EQ(page.width, 32);
  EXPECT_FALSE(page.linearFilter);
  EXPECT_TRUE(page.premultipliedAlpha);
  const AtlasRegion* hat = newer->findRegion("hat-red");
  ASSERT_TRUE(hat);
  EXPECT_EQ(hat->degrees, 90);
  EXPECT_EQ(hat->originalWidth, 20);
  EXPECT_EQ(hat->originalHeight, 10);
  EXPECT_FLOAT_EQ(hat->offsetX, 2.0f);
  EXPECT_FLOAT_EQ(hat->v2, 16.0f / 32.0f);
  const AtlasRegion* blue = newer->findRegion("hat-blue");
  ASSERT_TRUE(blue);
  EXPECT_EQ(blue->originalWidth, 16);  // no offsets: untrimmed
  EXPECT_FLOAT_EQ(blue->v, 0.5f);
}

// A blank line ends the first page. The second page's region uses bounds where the first uses xy
// and size, so both forms are read in one text. Each region keeps the index of its page.
TEST(Atlas, SeveralPagesKeepTheirRegions) {
  std::optional<Atlas> atlas = Atlas::parse(
      "a.png\nsize: 8, 8\none\n  xy: 0, 0\n  size: 8, 8\n\nb.png\nsize: 4, 4\ntwo\n  bounds: 0, 0, 4, 4\n",
      "dir", "two");
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages().size(), 2u);
  EXPECT_EQ(atlas->pages()[1].imagePath, "dir/b.png");
  EXPECT_EQ(atlas->findRegion("one")->page, 0);
  EXPECT_EQ(atlas->findRegion("two")->page, 1);
}

// One refusal case: a label that also becomes the test's name, the atlas text, and a fragment the
// log must contain.
struct BadAtlas {
  const char* name;
  const char* text;
  const char* message;
};

class AtlasRefuses : public ::testing::TestWithParam<BadAtlas> {};

TEST_P(AtlasRefuses, WithAMessage) {
  // Must exist before the parse to catch what it logs. The log has to name the atlas as well as
  // the reason.
  LogCapture log;
  EXPECT_FALSE(Atlas::parse(GetParam().text, "", "bad.atlas"));
  EXPECT_TRUE(log.contains("bad.atlas")) << GetParam().name;
  EXPECT_TRUE(log.contains(GetParam().message)) << (log.lines.empty() ? "(nothing logged)" : log.lines[0]);
}

// The less obvious rows: the size under r belongs to the region, so the page still has none; 4 + 8
// passes the page edge at 8; an 8 x 4 region fits its 8 x 4 page upright but needs 8 rows once
// rotated; 99999999999 is too large for a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Atlas, AtlasRefuses,
    ::testing::Values(
        BadAtlas{"empty", "", "no pages"},
        BadAtlas{"page without size", "p.png\nr\n  xy: 0, 0\n  size: 2, 2\n", "has no size"},
        BadAtlas{"bad number", "p.png\nsize: 8, 8\nr\n  xy: 0, x\n  size: 2, 2\n", "bad number 'x'"},
        BadAtlas{"too few values", "p.png\nsize: 8, 8\nr\n  xy: 0\n", "needs 2 values"},
        BadAtlas{"too many values", "p.png\nsize: 8, 8\nr\n  bounds: 0, 0, 1, 1, 1\n", "too many values"},
        BadAtlas{"outside page", "p.png\nsize: 8, 8\nr\n  xy: 4, 4\n  size: 8, 8\n", "outside its page"},
        BadAtlas{"rotated outside", "p.png\nsize: 8, 4\nr\n  rotate: true\n  xy: 0, 0\n  size: 8, 4\n",
                 "outside"},
        BadAtlas{"odd rotation", "p.png\nsize: 8, 8\nr\n  rotate: 45\n  xy: 0, 0\n  size: 2, 2\n",
                 "unsupported rotation"},
        BadAtlas{"huge number", "p.png\nsize: 8, 8\nr\n  xy: 0, 99999999999\n", "bad number"},
        BadAtlas{"region without size", "p.png\nsize: 8, 8\nr\n  xy: 0, 0\n", "has no size"}),
    [](const auto& testInfo) {
      // Test names may hold only letters, digits and underscores, so spaces are replaced. Labels
      // must stay unique and free of other punctuation.
      std::string name = testInfo.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

}  // namespace
}  // namespace qw::skel
