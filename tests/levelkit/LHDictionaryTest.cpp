/*
 * Checks the typed readers that LHDictionary and LHArray put over plain value maps and lists. Text
 * is turned into numbers, points, rectangles, colours or flags as it is read, and a missing key
 * gives the zero of the type asked for instead of an error. For containers, the truth value of the
 * result tells whether the key is there, and its count whether it held entries of that kind.
 */
#include <gtest/gtest.h>

#include "engine/Value.h"
#include "levelkit/LHArray.h"
#include "levelkit/LHDictionary.h"

namespace {

// Puts good values beside spoiled ones: a word where a number is wanted, a point with a semicolon,
// and colour parts outside 0 to 1.
qw::ValueMap sample() {
  return qw::ValueMap{
      {"name", "ok"},
      {"real", 2.75},
      {"integer", 42},
      {"realText", "12.7"},
      {"notNumber", "abc"},
      {"point", "{3, -4}"},
      {"size", "{100, 50}"},
      {"rect", "{{0, 0.25}, {1, 0.5}}"},
      {"colour", "{{1, 0.5}, {0, 1}}"},
      {"colourOver", "{{2, -0.004}, {0.2, 0}}"},
      {"badPoint", "{3; 4}"},
      {"child", qw::ValueMap{{"k", "v"}}},
      {"list", qw::ValueVector{"a", "{1, 2}", qw::ValueMap{{"x", 1}}}},
      {"yes", true},
      {"no", false},
  };
}

TEST(LHDictionary, TypedReadersConvertTheLeafText) {
  const qw::ValueMap map = sample();
  const LHDictionary dict(map);
  EXPECT_EQ(dict.stringForKey("name"), "ok");
  EXPECT_FLOAT_EQ(dict.floatForKey("real"), 2.75f);
  EXPECT_EQ(dict.intForKey("integer"), 42);
  EXPECT_FLOAT_EQ(dict.floatForKey("integer"), 42.0f);
  // The text 12.7 is cut to 12, not rounded to 13.
  EXPECT_EQ(dict.intForKey("realText"), 12);
  EXPECT_FLOAT_EQ(dict.floatForKey("notNumber"), 0.0f);
  EXPECT_EQ(dict.pointForKey("point"), qw::Vec2(3, -4));
  EXPECT_EQ(dict.sizeForKey("size"), qw::Size(100, 50));
  EXPECT_EQ(dict.rectForKey("rect"), qw::Rect(0, 0.25f, 1, 0.5f));
  EXPECT_EQ(dict.pointForKey("badPoint"), qw::Vec2());
  EXPECT_EQ(dict.stringForKey("real"), "2.75");
  EXPECT_EQ(dict.stringForKey("child"), "");  // a container has no text
}

TEST(LHDictionary, ColourComponentsAreScaledTruncatedAndWrapped) {
  const qw::ValueMap map = sample();
  const LHDictionary dict(map);
  // Each part is multiplied by 255, so 0.5 gives 127.5, cut to 127. The fourth number in the text
  // has no place in a three-part colour.
  EXPECT_EQ(dict.colorForKey("colour"), (qw::Color3B{255, 127, 0}));
  // 510 keeps its low byte (254); -1.02 truncates to -1, which wraps to 255.
  EXPECT_EQ(dict.colorForKey("colourOver"), (qw::Color3B{254, 255, 51}));
  EXPECT_EQ(dict.colorForKey("missing"), qw::Color3B::BLACK);
  EXPECT_EQ(dict.colorForKey("name"), qw::Color3B::BLACK);  // malformed reads as zero
}

TEST(LHDictionary, BooleanTextIsFalseOnlyForEmptyZeroAndFalse) {
  // The text must match exactly: False with a capital, 0.0 and no all count as true. The plain
  // values false and 0 answer as their texts do.
  const std::pair<qw::Value, bool> cases[] = {
      {"false", false}, {"0", false},  {"", false},  {false, false}, {0, false},   {"true", true},
      {"1", true},      {"YES", true}, {"no", true}, {"0.0", true},  {true, true}, {"False", true},
  };
  for (const auto& [value, expected] : cases) {
    const qw::ValueMap map{{"flag", value}};
    EXPECT_EQ(LHDictionary(map).boolForKey("flag"), expected) << '"' << value.asString() << '"';
  }
  const qw::ValueMap map{{"container", qw::ValueVector{"x"}}};
  EXPECT_FALSE(LHDictionary(map).boolForKey("container"));
}

TEST(LHDictionary, MissingKeysReadAsTheZeroOfEachType) {
  const qw::ValueMap map = sample();
  // A dictionary made without a map must answer just like one that lacks the key.
  for (const LHDictionary dict : {LHDictionary(map), LHDictionary()}) {
    EXPECT_EQ(dict.stringForKey("missing"), "");
    EXPECT_EQ(dict.floatForKey("missing"), 0.0f);
    EXPECT_EQ(dict.intForKey("missing"), 0);
    EXPECT_FALSE(dict.boolForKey("missing"));
    EXPECT_EQ(dict.pointForKey("missing"), qw::Vec2());
    EXPECT_EQ(dict.sizeForKey("missing"), qw::Size());
    EXPECT_EQ(dict.rectForKey("missing"), qw::Rect());
    EXPECT_FALSE(dict.dictForKey("missing"));
    EXPECT_FALSE(dict.arrayForKey("missing"));
    EXPECT_EQ(dict.objectForKey("missing"), nullptr);
  }
}

TEST(LHDictionary, ContainersAreTakenWithoutATypeTest) {
  const qw::ValueMap map = sample();
  const LHDictionary dict(map);
  const LHDictionary child = dict.dictForKey("child");
  ASSERT_TRUE(child);
  EXPECT_EQ(child.stringForKey("k"), "v");
  // Present but of another kind: an empty container, never a crash.
  const LHDictionary notADict = dict.dictForKey("name");
  ASSERT_TRUE(notADict);
  EXPECT_EQ(notADict.count(), 0u);
  const LHArray notAnArray = dict.arrayForKey("child");
  ASSERT_TRUE(notAnArray);
  EXPECT_EQ(notAnArray.count(), 0u);
}

TEST(LHArray, ElementReaders) {
  const qw::ValueMap map = sample();
  // The list is taken through a temporary LHDictionary, so it must stay usable after that wrapper
  // is gone; map itself lives to the end of the test.
  const LHArray list = LHDictionary(map).arrayForKey("list");
  ASSERT_EQ(list.count(), 3u);
  EXPECT_EQ(list.stringAtIndex(0), "a");
  EXPECT_EQ(list.pointAtIndex(1), qw::Vec2(1, 2));
  // An element of another kind reads as the zero point here, and as an empty dictionary below.
  EXPECT_EQ(list.pointAtIndex(0), qw::Vec2());
  EXPECT_EQ(list.dictAtIndex(2).intForKey("x"), 1);
  EXPECT_EQ(list.dictAtIndex(0).count(), 0u);
  std::size_t visited = 0;
  for (const qw::Value& element : list) visited += element.isNull() ? 0 : 1;
  EXPECT_EQ(visited, 3u);

  // A default array is false, yet it can be looped over without a test first, because begin equals
  // end.
  const LHArray none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.count(), 0u);
  EXPECT_EQ(none.begin(), none.end());
}

}  // namespace
