/*
 * Pins down how Value, ValueSource, ValueMap and ValueKey behave together. A leaf keeps its kind
 * and its text, and numbers and booleans are read out of that text on request, while containers
 * nest further values. The first tests cover readings, equality, copies and moves; the next
 * follows leaves that share a ValueSource's text past the source's lifetime. The last ones check
 * the sorted dictionary and its keys, which are stored differently by length.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace qw {
namespace {

using Type = Value::Type;

// One row gives every reading expected of a single leaf, so a change to one conversion shows up
// beside the others.
struct ReadingCase {
  Type type;
  const char* text;
  // Fractions are cut towards zero (12.7 gives 12, -3.9 gives -3), and values beyond int stop at
  // INT_MAX or INT_MIN instead of wrapping.
  int asInt;
  // Not limited to the int range: 99999999999 stays whole here while asInt stops at INT_MAX. The
  // overlong hexadecimal row is expected to stop at the largest signed 64-bit value.
  double asDouble;
  // In the table, text is true when it starts with a number other than zero or is a word such as
  // "true" or "YES"; "no", "abc" and empty text are false.
  bool asBool;
};

// The level kit reads every leaf as text and converts; these are the readings
// it relies on, for each kind of leaf.
const ReadingCase kReadings[] = {
    {Type::Integer, "42", 42, 42.0, true},
    {Type::Integer, "0", 0, 0.0, false},
    {Type::Integer, "-7", -7, -7.0, true},
    {Type::Real, "12.7", 12, 12.7, true},
    {Type::Real, "-3.9", -3, -3.9, true},
    {Type::Real, "1e3", 1000, 1000.0, true},
    {Type::Real, ".5", 0, 0.5, true},
    {Type::Real, "-0.0", 0, -0.0, false},
    {Type::String, "3 apples", 3, 3.0, true},
    {Type::String, " 7", 7, 7.0, true},
    {Type::String, "+5", 5, 5.0, true},
    {Type::String, "abc", 0, 0.0, false},
    {Type::String, "", 0, 0.0, false},
    {Type::String, "true", 0, 0.0, true},
    {Type::String, "YES", 0, 0.0, true},
    {Type::String, "no", 0, 0.0, false},
    {Type::String, "{12.5, 30}", 0, 0.0, false},
    {Type::Boolean, "true", 1, 1.0, true},
    {Type::Boolean, "false", 0, 0.0, false},
    {Type::Integer, "99999999999", INT_MAX, 99999999999.0, true},
    {Type::Integer, "-99999999999", INT_MIN, -99999999999.0, true},
    {Type::Real, "1e400", INT_MAX, HUGE_VAL, true},
    // Integers written in hexadecimal, as some writers of property lists do.
    {Type::Integer, "0x1F", 31, 31.0, true},
    {Type::Integer, "-0x10", -16, -16.0, true},
    {Type::Integer, "0Xff", 255, 255.0, true},
    {Type::Integer, "0x7FFFFFFFFFFFFFFFFF", INT_MAX, 9223372036854775807.0, true},
};

TEST(Value, LeavesReadAsNumbersAndBooleansFromTheirText) {
  for (const ReadingCase& reading : kReadings) {
    // Adds the row's text to any failure message, since all rows fail on the same lines.
    SCOPED_TRACE(std::string("text '") + reading.text + "'");
    const Value value = Value::leaf(reading.type, reading.text);
    EXPECT_EQ(value.getType(), reading.type);
    EXPECT_EQ(value.asString(), reading.text);
    EXPECT_EQ(value.asInt(), reading.asInt);
    // Also holds for the 1e400 row, where both sides are infinity. -0.0 and 0.0 compare equal, so
    // the sign of zero is not checked.
    EXPECT_DOUBLE_EQ(value.asDouble(), reading.asDouble);
    EXPECT_FLOAT_EQ(value.asFloat(), static_cast<float>(reading.asDouble));
    EXPECT_EQ(value.asBool(), reading.asBool);
  }
}

TEST(Value, LargeIntegersKeepSixtyFourBits) {
  // This number does not fit in an int, so it shows that asInt64 does not go through asInt.
  EXPECT_EQ(Value::leaf(Type::Integer, "99999999999").asInt64(), 99999999999LL);
  // The largest unsigned value has no signed 64-bit counterpart, so only its text is checked.
  EXPECT_EQ(Value(std::uint64_t{18446744073709551615ULL}).asString(), "18446744073709551615");
  // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal.
  EXPECT_EQ(Value(std::int64_t{-9223372036854775807LL - 1}).asInt64(), INT64_MIN);
}

TEST(Value, ConstructorsChooseTheKindAndWriteTheText) {
  EXPECT_EQ(Value(5).getType(), Type::Integer);
  EXPECT_EQ(Value(5).asString(), "5");
  EXPECT_EQ(Value(2.5).getType(), Type::Real);
  EXPECT_EQ(Value(2.5).asString(), "2.5");
  EXPECT_EQ(Value(0.1f).asString(), "0.1");  // the float's own shortest form, not 0.100000001
  EXPECT_EQ(Value(0.1).asString(), "0.1");
  EXPECT_EQ(Value(true).getType(), Type::Boolean);
  EXPECT_EQ(Value(false).asString(), "false");
  EXPECT_EQ(Value("text").getType(), Type::String);  // not taken for a bool
  EXPECT_EQ(Value(std::string("x")).asString(), "x");
  EXPECT_TRUE(Value().isNull());
  // leaf makes only kinds that have a text; asking it for a container gives a null value.
  EXPECT_EQ(Value::leaf(Type::Map, "x").getType(), Type::None);
}

// Asking for the wrong kind gives an empty container, empty text, zero or false rather than an
// error, so callers can read without checking the kind first.
TEST(Value, OtherKindsReadAsEmptyContainersAndText) {
  const Value number(3);
  EXPECT_TRUE(number.asValueMap().empty());
  EXPECT_TRUE(number.asValueVector().empty());
  const Value map(ValueMap{{"a", 1}});
  EXPECT_EQ(map.asString(), "");
  EXPECT_EQ(map.asInt(), 0);
  EXPECT_FALSE(map.asBool());
  EXPECT_TRUE(map.asValueVector().empty());
  EXPECT_EQ(map.asValueMap().size(), 1u);
}

TEST(Value, EqualityComparesKindTextAndContents) {
  EXPECT_EQ(Value(1), Value::leaf(Type::Integer, "1"));
  EXPECT_NE(Value(1), Value("1"));  // same text, other kind
  EXPECT_NE(Value(1.0), Value(1));
  // Nested two levels deep, so that equality has to descend into a map inside a vector to notice
  // the change made below.
  const Value a(ValueVector{Value(ValueMap{{"k", "v"}}), Value(2)});
  Value b(ValueVector{Value(ValueMap{{"k", "v"}}), Value(2)});
  EXPECT_EQ(a, b);
  // The pointers reach into b itself, so the edit through first changes b and leaves a alone.
  ValueVector* items = b.getValueVectorIfAny();
  ASSERT_NE(items, nullptr);
  ValueMap* first = items->at(0).getValueMapIfAny();
  ASSERT_NE(first, nullptr);
  first->insert_or_assign("k", "w");
  EXPECT_NE(a, b);
  // Both are empty, so only the kind tells them apart.
  EXPECT_NE(Value(ValueMap()), Value(ValueVector()));
  EXPECT_EQ(Value(), Value());
}

TEST(Value, CopiesAreDeepAndMovesLeaveNull) {
  // The list sits inside the map, so a copy that duplicated only the outer level would share it,
  // and the push below would make the original's size 3 as well.
  Value original(ValueMap{{"list", ValueVector{Value(1), Value("two")}}});
  Value copy = original;
  ValueMap* map = copy.getValueMapIfAny();
  ASSERT_NE(map, nullptr);
  ValueVector* list = map->get("list") ? map->get("list")->getValueVectorIfAny() : nullptr;
  ASSERT_NE(list, nullptr);
  list->push_back(Value(3));
  EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
  EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);

  // A container and a text leaf are moved separately because they hold different contents; either
  // must leave a null value behind, not an empty one of the same kind.
  Value moved = std::move(copy);
  EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): the moved-from state is documented
  EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 3u);

  Value leaf("a longer text than the small-string buffer holds");
  Value movedLeaf = std::move(leaf);
  EXPECT_TRUE(leaf.isNull());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(movedLeaf.asString(), "a longer text than the small-string buffer holds");
}

TEST(Value, AssigningAChildToItsOwnParentKeepsTheChild) {
  Value tree(ValueVector{Value(ValueVector{Value("inner")}), Value(2)});
  ValueVector* items = tree.getValueVectorIfAny();
  ASSERT_NE(items, nullptr);
  // The source lives inside the vector that this assignment replaces, so the child must be taken
  // out before the old contents are released. items points into those old contents and must not be
  // used afterwards.
  tree = std::move(items->front());
  ASSERT_TRUE(tree.isVector());
  EXPECT_EQ(tree.asValueVector().at(0).asString(), "inner");

  Value map(ValueMap{{"child", ValueMap{{"leaf", "x"}}}});
  map = map.asValueMap().at("child");  // copy from inside itself
  EXPECT_EQ(map.asValueMap().at("leaf").asString(), "x");
}

// Leaves pointing into a kept file text: each must read the same as a copied
// leaf, and the text must live on after its source for as long as any leaf or
// a moved leaf still points into it (the sanitizer build catches a dangling one).
TEST(ValueSource, LongLeavesPointIntoTheTextAndOutliveItsSource) {
  const std::string longText = "a leaf longer than the string's own buffer";
  const std::string number = "-12.5 followed by enough text";
  // Long enough to be kept as a pointer into the source, while the number itself ends after
  // "-12.5"; the reading has to stop there.
  Value shared;
  Value copy;
  Value moved;
  Value numeric;
  Value inMap;
  {
    // The 42 characters of longText start at offset 1, "short" at 2 + 42 = 44 and number at 8 + 42
    // = 50. The substr calls below depend on this layout.
    ValueSource source("<" + longText + "|short|" + number + ">");
    const std::string_view whole = source.text();
    const std::string_view longPart = whole.substr(1, longText.size());
    shared = Value::leaf(Type::String, longPart, source);
    EXPECT_EQ(shared.asStringView().data(), longPart.data());  // no copy made

    const std::string_view shortPart = whole.substr(2 + longText.size(), 5);
    const Value small = Value::leaf(Type::String, shortPart, source);
    EXPECT_EQ(small.asStringView(), "short");
    EXPECT_NE(small.asStringView().data(), shortPart.data());  // short text is copied: it costs nothing

    const std::string outsideText = longText;
    const Value outside = Value::leaf(Type::String, std::string_view(outsideText), source);
    EXPECT_NE(outside.asStringView().data(), outsideText.data());  // text from elsewhere is copied
    // The kind is checked here too: a container kind gives null even with a valid piece of the
    // source.
    EXPECT_TRUE(Value::leaf(Type::Map, longPart, source).isNull());

    numeric = Value::leaf(Type::Real, whole.substr(8 + longText.size(), number.size()), source);
    copy = shared;
    Value temporary = Value::leaf(Type::String, longPart, source);
    moved = std::move(temporary);
    EXPECT_TRUE(temporary.isNull());  // NOLINT(bugprone-use-after-move): the moved-from state is documented
    ValueMap map;
    map.insert_or_assign("k", Value::leaf(Type::String, longPart, source));
    for (int i = 0; i < 40; ++i) map.insert_or_assign("k" + std::to_string(i), i);  // entries move around
    inMap = Value(std::move(map));
  }
  // The source and the values local to the block are gone by now, so only the surviving leaves can
  // be keeping the text alive.
  EXPECT_EQ(shared.asStringView(), longText);
  EXPECT_EQ(copy, shared);
  EXPECT_EQ(moved, Value(longText));
  EXPECT_EQ(inMap.asValueMap().at("k").asStringView(), longText);
  EXPECT_DOUBLE_EQ(numeric.asDouble(), -12.5);
  EXPECT_EQ(numeric.asInt(), -12);
  EXPECT_TRUE(numeric.asBool());

  // A std::string reference cannot refer to part of a larger text, so the leaf builds its own
  // string, and from then on asStringView reads from that string too.
  const std::string& owned = shared.asString();  // takes its own copy
  EXPECT_EQ(owned, longText);
  EXPECT_EQ(shared.asStringView().data(), owned.data());
  // owned refers to the string inside shared, so it must not be read after this line.
  shared = Value();
  moved = Value();
  inMap = Value();
  EXPECT_EQ(numeric.getType(), Type::Real);  // the last holder still reads its text
  EXPECT_EQ(numeric.asString(), number);
}

TEST(ValueMap, FromEntriesSortsAndKeepsTheLastOfRepeatedKeys) {
  // "a" comes as 2 then 4 and "b" as 1 then 5; the later value wins, although the entries are also
  // reordered by key.
  const ValueMap map = ValueMap::fromEntries({{"b", 1}, {"a", 2}, {"c", 3}, {"a", 4}, {"b", 5}});
  ASSERT_EQ(map.size(), 3u);
  std::string order;
  // Joining keys and values in iteration order checks the sorting and the surviving values in one
  // comparison.
  for (const auto& [key, value] : map) order += key.str() + "=" + value.asString() + " ";
  EXPECT_EQ(order, "a=4 b=5 c=3 ");
}

TEST(ValueMap, LookupsInsertionAndRemoval) {
  ValueMap map{{"name", "button"}, {"tag", 3}};
  EXPECT_TRUE(map.contains("name"));
  EXPECT_EQ(map.count("missing"), 0u);
  EXPECT_EQ(map.get("missing"), nullptr);
  // at does not throw for a missing key as the standard maps do; it gives a null value, where get
  // gives a null pointer.
  EXPECT_TRUE(map.at("missing").isNull());
  EXPECT_EQ(map.find("tag")->second.asInt(), 3);

  const ValueMap& view = map;
  EXPECT_TRUE(view["missing"].isNull());
  EXPECT_EQ(map.size(), 2u);  // the const lookup inserted nothing
  // On a map that is not const, the same operator adds the missing key, so the size goes up to 3.
  map["added"] = 7;
  EXPECT_EQ(map.at("added").asInt(), 7);
  EXPECT_EQ(map.size(), 3u);

  // Both calls return false because the key exists, but emplace keeps the old 3 while
  // insert_or_assign replaces it with 9.
  EXPECT_FALSE(map.emplace("tag", 9).second);
  EXPECT_EQ(map.at("tag").asInt(), 3);
  EXPECT_FALSE(map.insert_or_assign("tag", 9).second);
  EXPECT_EQ(map.at("tag").asInt(), 9);

  EXPECT_EQ(map.erase("name"), 1u);
  EXPECT_EQ(map.erase("name"), 0u);
  EXPECT_FALSE(map.contains("name"));

  // Inserting in any order keeps lookups working (the array stays sorted).
  ValueMap many;
  // 7 and 100 share no factor, so i * 7 % 100 hits each of 0 to 99 once, in scattered order: 99
  // gives 93, 98 gives 86.
  for (int i = 99; i >= 0; --i) many.insert_or_assign("key" + std::to_string(i * 7 % 100), i);
  ASSERT_EQ(many.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(many.contains("key" + std::to_string(i))) << i;
}

// Keys change form at 16 bytes (held in place up to 15): every operation on
// both sides of that edge, and on the empty key.
TEST(ValueKey, ShortAndLongKeysReadCompareCopyAndMoveAlike) {
  for (const std::string& text : {std::string(), std::string("x"), std::string(14, 'a'), std::string(15, 'b'),
                                  std::string(16, 'c'), std::string(17, 'd'), std::string(300, 'e')}) {
    SCOPED_TRACE(text.size());
    const ValueKey key(text);
    EXPECT_EQ(key.size(), text.size());
    EXPECT_EQ(key.view(), text);
    EXPECT_EQ(std::string(key.c_str()), text);  // terminated in both forms
    EXPECT_EQ(key.str(), text);
    EXPECT_TRUE(key == text);
    // With 15 characters the key is compared with a text of 16, across the edge between the two
    // forms. A text that is a prefix of another sorts before it.
    EXPECT_FALSE(key == text + "z");
    EXPECT_TRUE(key < text + "z");
    EXPECT_TRUE(text + "z" > key);

    ValueKey copy(key);
    EXPECT_EQ(copy, key);
    // Even a long key must get storage of its own; sharing it would leave two keys with one
    // buffer.
    EXPECT_NE(copy.data(), key.data());
    ValueKey moved(std::move(copy));
    EXPECT_EQ(moved.view(), text);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from key reads as empty
    // Starts long, then becomes the tested text, a short key and the tested text again, so
    // assignment replaces either form with either form.
    ValueKey assigned("something else entirely, long enough to allocate");
    assigned = key;
    EXPECT_EQ(assigned.view(), text);
    assigned = ValueKey("short");
    EXPECT_EQ(assigned.view(), "short");
    assigned = std::move(moved);
    EXPECT_EQ(assigned.view(), text);
  }
}

TEST(ValueKey, DictionariesOrderAndFindKeysOfEitherForm) {
  const std::string longKey = "relativeImagePath";  // 17 bytes
  // Three of the keys are prefixes of one another, at 8, 16 and 17 bytes, so their order depends
  // on length once the shared bytes match. The empty key sorts first.
  ValueMap map{{longKey, 1}, {"relativeImagePat", 2}, {"relative", 3}, {"zz", 4}, {"", 5}};
  EXPECT_EQ(map.at(longKey).asInt(), 1);
  EXPECT_EQ(map.at("relativeImagePat").asInt(), 2);
  EXPECT_EQ(map.at("").asInt(), 5);
  std::vector<std::string> order;
  for (const auto& [key, value] : map) order.push_back(key.str());
  EXPECT_EQ(order, (std::vector<std::string>{"", "relative", "relativeImagePat", longKey, "zz"}));
  const ValueMap copy = map;  // keys of a copy are its own
  map.clear();
  EXPECT_EQ(copy.at(longKey).asInt(), 1);
}

}  // namespace
}  // namespace qw
