/*
 * Pins down the helper functions of LHUtils and the small LHValue holder with fixed inputs and
 * expected answers. The text parsers share one rule: the whole string must match the form, or
 * every number comes back zero. The segment test answers an LHValue holding the crossing point, or
 * null for none, so callers have to check before reading it. No level or director is set up, and
 * the cases do not depend on one another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Ref.h"
#include "levelkit/LHUtils.h"
#include "levelkit/LHValue.h"

namespace {

// An input and the point it should give; an expected value of {} stands for the zero point.
struct PointCase {
  const char* text;
  qw::Vec2 expected;
};

class LHUtilsPointForm : public ::testing::TestWithParam<PointCase> {};

TEST_P(LHUtilsPointForm, ReadsOrFallsBackToZero) {
  const PointCase& c = GetParam();
  EXPECT_EQ(LHUtils::pointFromString(c.text), c.expected) << '"' << c.text << '"';
  // The same text goes through the size parser too, with x as width and y as height, so both must
  // accept and refuse the same forms.
  const qw::Size size = LHUtils::sizeFromString(c.text);
  EXPECT_EQ(qw::Vec2(size.width, size.height), c.expected) << '"' << c.text << '"';
}

// Blanks and tabs may surround braces, numbers and the comma, and signs and exponents are read, so
// "{+4, 1e2}" gives (4, 100). 1e39 is a valid number but beyond the float range of about 3.4e38,
// so it counts as malformed.
INSTANTIATE_TEST_SUITE_P(
    Forms, LHUtilsPointForm,
    ::testing::Values(PointCase{"{1, 2}", {1, 2}}, PointCase{"{1,2}", {1, 2}},
                      PointCase{" { -0.5 ,\t3.25 } ", {-0.5f, 3.25f}}, PointCase{"{+4, 1e2}", {4, 100}},
                      PointCase{"{187.5, -333.5}", {187.5f, -333.5f}},
                      // malformed: all zero
                      PointCase{"", {}}, PointCase{"{1, 2", {}}, PointCase{"1, 2", {}}, PointCase{"{1}", {}},
                      PointCase{"{1, 2, 3}", {}}, PointCase{"{1, 2}x", {}}, PointCase{"{a, 2}", {}},
                      PointCase{"{1, 2}{3, 4}", {}}, PointCase{"{nan, 1}", {}}, PointCase{"{inf, 1}", {}},
                      PointCase{"{1e39, 1}", {}}, PointCase{"{{1, 2}}", {}}, PointCase{"{1 2}", {}},
                      PointCase{"{-, 2}", {}}, PointCase{"{++1, 2}", {}}));

TEST(LHUtils, RectangleFormReadsFourNumbersOrZero) {
  EXPECT_EQ(LHUtils::rectFromString("{{1, 2}, {3, 4}}"), qw::Rect(1, 2, 3, 4));
  EXPECT_EQ(LHUtils::rectFromString("{ {0.25,0.5} ,{ 1,1 } }"), qw::Rect(0.25f, 0.5f, 1, 1));
  // One bad part spoils the whole: "{{1, 2}, {3, x}}" holds three good numbers and still gives the
  // zero rectangle.
  for (const char* bad : {"", "{1, 2}", "{{1, 2}, {3, 4}", "{{1, 2} {3, 4}}", "{{1, 2}, {3, 4}}}",
                          "{{1, 2}, 3}", "{{1, 2}, {3, x}}"}) {
    EXPECT_EQ(LHUtils::rectFromString(bad), qw::Rect()) << bad;
  }
}

TEST(LHUtils, TruncatedLowByteKeepsTheLowEightBitsOfTheWholePart) {
  // The fraction is cut toward zero first, then the low eight bits are kept: 300 - 256 = 44, 511.5
  // becomes 511 and then 255, -1 wraps to 255, but -0.5 becomes 0. 1e12 does not fit in 32 bits
  // and is a multiple of 256, hence 0.
  const std::pair<double, int> cases[] = {{127.9, 127}, {300.0, 44}, {255.0, 255}, {256.0, 0}, {0.99, 0},
                                          {-1.0, 255},  {-0.5, 0},   {511.5, 255}, {1e12, 0},  {-256.0, 0}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(LHUtils::truncatedLowByte(value), expected) << value;
  // NaN and infinity have no whole part, and converting them to an integer is undefined in C++, so
  // they need an answer of their own.
  EXPECT_EQ(LHUtils::truncatedLowByte(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(LHUtils::truncatedLowByte(std::numeric_limits<double>::infinity()), 0);
}

TEST(LHUtils, PathComponents) {
  struct Case {
    const char* path;
    const char* last;
    const char* rest;
  };
  // A trailing slash stays with the last component, so "a/b/" splits into "a/" and "b/". In each
  // row rest followed by last gives the path back.
  const Case cases[] = {
      {"Published/Map.lhplist", "Map.lhplist", "Published/"},
      {"a/b/", "b/", "a/"},
      {"icon.png", "icon.png", ""},
      {"a/b/c.png", "c.png", "a/b/"},
      {"b/", "b/", ""},
      {"/", "/", ""},
      {"", "", ""},
      {"/root.png", "root.png", "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LHUtils::getLastPathComponent(c.path), c.last) << c.path;
    EXPECT_EQ(LHUtils::removeLastPathComponent(c.path), c.rest) << c.path;
  }
}

TEST(LHUtils, ImagePathIsPlainConcatenation) {
  // The arguments come as file, folder, suffix but are joined as folder, suffix, slash, file.
  EXPECT_EQ(LHUtils::getImagePathWithFilename("SpriteSheet1.plist", "Published/", "iphone6"),
            "Published/iphone6/SpriteSheet1.plist");
  // No separator between folder and suffix: the folder brings its own.
  EXPECT_EQ(LHUtils::getImagePathWithFilename("a.png", "Published", "iphone6"), "Publishediphone6/a.png");
  EXPECT_EQ(LHUtils::getImagePathWithFilename("a.png", "", ""), "/a.png");
}

TEST(LHUtils, MillisecondClockFollowsTheWallClock) {
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const std::uint64_t now = LHUtils::LHMillisecondNow();
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // The bounds are inclusive because all three readings can fall in the same millisecond. The
  // system clock is not steady, so setting it back between readings would fail this.
  EXPECT_GE(now, static_cast<std::uint64_t>(before));
  EXPECT_LE(now, static_cast<std::uint64_t>(after));
}

TEST(LHUtils, SegmentsCrossingAnswerTheirCrossingPoint) {
  // The diagonals of a 10 by 10 square: y = x and x + y = 10 meet at (5, 5).
  qw::RefPtr<LHValue> cross = LHUtils::LHLinesIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0});
  ASSERT_TRUE(cross);
  EXPECT_EQ(cross->getPoint(), qw::Vec2(5, 5));
  EXPECT_EQ(cross->getColor4F(), (qw::Color4F{0, 0, 0, 0}));

  // Touching only at an end point counts.
  qw::RefPtr<LHValue> touch = LHUtils::LHLinesIntersection({0, 0}, {10, 0}, {10, 0}, {10, 10});
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->getPoint(), qw::Vec2(10, 0));
  // The second segment ends on the inside of the first, at (4, 0), which counts as well.
  qw::RefPtr<LHValue> tee = LHUtils::LHLinesIntersection({0, 0}, {10, 0}, {4, -3}, {4, 0});
  ASSERT_TRUE(tee);
  EXPECT_EQ(tee->getPoint(), qw::Vec2(4, 0));
}

TEST(LHUtils, SegmentsThatDoNotCrossAnswerNone) {
  // Parallel, overlapping or not.
  EXPECT_EQ(LHUtils::LHLinesIntersection({0, 0}, {10, 0}, {5, 0}, {15, 0}), nullptr);
  EXPECT_EQ(LHUtils::LHLinesIntersection({0, 0}, {10, 0}, {0, 1}, {10, 1}), nullptr);
  // The lines cross, but outside one segment or the other.
  EXPECT_EQ(LHUtils::LHLinesIntersection({0, 0}, {1, 1}, {0, 10}, {10, 0}), nullptr);
  // The upright segment would meet the other at (4, 0) if extended, but it starts at y = 1.
  EXPECT_EQ(LHUtils::LHLinesIntersection({0, 0}, {10, 0}, {4, 1}, {4, 3}), nullptr);
  // A degenerate segment.
  EXPECT_EQ(LHUtils::LHLinesIntersection({2, 2}, {2, 2}, {0, 0}, {4, 4}), nullptr);
}

TEST(LHUtils, PointOperations) {
  EXPECT_FLOAT_EQ(LHUtils::LHPointLength({3, 4}), 5.0f);
  // The length is 5, so the parts become 3/5 and 4/5.
  EXPECT_EQ(LHUtils::LHPointNormalize({3, 4}), qw::Vec2(0.6f, 0.8f));
  EXPECT_EQ(LHUtils::LHPointScaled({3, -4}, 0.5f), qw::Vec2(1.5f, -2.0f));
}

TEST(LHUtils, AnglesReduceToOneTurn) {
  // Results lie from 0 up to but not including 360: -90 + 360 = 270, 725 - 720 = 5, and 360 itself
  // becomes 0.
  const std::pair<double, double> cases[] = {{-90, 270}, {720, 0},  {359.5, 359.5}, {360, 0},
                                             {-720, 0},  {-1, 359}, {725, 5},       {0, 0}};
  for (const auto& [angle, expected] : cases) {
    EXPECT_DOUBLE_EQ(LHUtils::LHNormalAbsoluteAngleDegrees(angle), expected) << angle;
  }
}

TEST(LHValue, HoldsWhatItWasMadeWithAndZeroForTheRest) {
  // The type is spelled out to pick the overload; the part not given, here the colour, reads as
  // zeros.
  qw::RefPtr<LHValue> point = LHValue::create(qw::Vec2{1, 2});
  EXPECT_EQ(point->getPoint(), qw::Vec2(1, 2));
  EXPECT_EQ(point->getColor4F(), (qw::Color4F{0, 0, 0, 0}));
  qw::RefPtr<LHValue> colour = LHValue::create(qw::Color4F{0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(colour->getPoint(), qw::Vec2());
  EXPECT_EQ(colour->getColor4F(), (qw::Color4F{0.1f, 0.2f, 0.3f, 0.4f}));
}

}  // namespace
