/*
 * Checks that XML and binary property lists read into Value trees and that trees written as XML
 * read back equal. Sound input must give the expected tree without a log line; broken input must
 * give a null Value, or an empty container from the typed readers, with one message. LogCapture
 * collects the messages, so it is created before the call it watches. plist wraps a body in an XML
 * document, BinaryBuilder assembles binary files whose fields can be bent, and expectRefused puts
 * a broken sample through both read and readKeepingText.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/PropertyList.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"

namespace qw {
namespace {

using Type = Value::Type;

// The fixture directory comes from a macro set by the build; the slash at the end lets tests
// append a file name directly.
const std::string kFixtures = std::string(QUIZWAY_TEST_FIXTURES) + "/plist/";

using test::LogCapture;

using test::readBytes;

// The body goes in unescaped and unchecked, so it may hold no value, several, or broken markup.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// ---- well-formed files -------------------------------------------------------

TEST(PropertyList, ReadsEveryKindOfTheXmlFixture) {
  LogCapture log;
  const ValueMap map = PropertyList::readDictionary(kFixtures + "sample.xml.plist");
  EXPECT_TRUE(log.lines.empty());
  // The exact count catches an entry that is dropped or invented even where no line below names
  // it.
  ASSERT_EQ(map.size(), 19u);

  EXPECT_EQ(map.at("name").asString(), "Map & <Menu>");
  EXPECT_EQ(map.at("turkish").asString(), "Doğru mu, yanlış mı?");
  EXPECT_EQ(map.at("arabic").asString(), "صح أم خطأ");
  EXPECT_EQ(map.at("emoji").asString(), "\xF0\x9F\x98\x80 star");
  EXPECT_EQ(map.at("position").asString(), "{12.5, 30}");
  // An empty string stays a String and does not turn into a null value.
  EXPECT_EQ(map.at("empty").getType(), Type::String);
  EXPECT_EQ(map.at("empty").asString(), "");

  EXPECT_EQ(map.at("count").getType(), Type::Integer);
  EXPECT_EQ(map.at("count").asInt(), 42);
  EXPECT_EQ(map.at("negative").asInt(), -7);
  // This number is 6 above the largest signed 64-bit integer, 9223372036854775807, so it is
  // compared as text.
  EXPECT_EQ(map.at("large").asString(), "9223372036854775813");
  EXPECT_EQ(map.at("ratio").getType(), Type::Real);
  // Compared as text, so 0.1 has to come back as 0.1 and not as the longer decimal of its nearest
  // binary fraction.
  EXPECT_EQ(map.at("ratio").asString(), "0.1");
  EXPECT_FLOAT_EQ(map.at("scale").asFloat(), 1.5f);

  EXPECT_EQ(map.at("visible").getType(), Type::Boolean);
  EXPECT_TRUE(map.at("visible").asBool());
  EXPECT_EQ(map.at("hidden").asString(), "false");

  EXPECT_EQ(map.at("created").getType(), Type::Date);
  EXPECT_EQ(map.at("created").asString(), "2024-05-01T12:30:15Z");
  EXPECT_EQ(map.at("blob").getType(), Type::Data);
  // The length 9 is given because the data starts with a zero byte, where a plain C string would
  // end. The literal is split so that the b of binary is not taken as a further hex digit of the
  // \x01 escape.
  EXPECT_EQ(map.at("blob").asString(), std::string("\x00\x01"
                                                   "binary\xff",
                                                   9));

  EXPECT_TRUE(map.at("nothingInside").isMap());
  EXPECT_TRUE(map.at("nothingInside").asValueMap().empty());
  EXPECT_TRUE(map.at("noItems").isVector());

  const ValueVector& children = map.at("children").asValueVector();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[1].asValueMap().at("position").asString(), "{4, 5}");
  EXPECT_EQ(children[2].asString(), "name");
}

TEST(PropertyList, BinaryFixtureReadsAsTheSameTreeAsTheXmlOne) {
  LogCapture log;
  const ValueMap xml = PropertyList::readDictionary(kFixtures + "sample.xml.plist");
  const ValueMap binary = PropertyList::readDictionary(kFixtures + "sample.bin.plist");
  EXPECT_TRUE(log.lines.empty());
  ASSERT_FALSE(binary.empty());
  // Entry by entry first, so that a failure names its key; the comparison of whole maps after it
  // also catches a key that only the binary tree has.
  for (const auto& [key, value] : xml) EXPECT_EQ(binary.at(key), value) << key;
  EXPECT_EQ(binary, xml);
}

TEST(PropertyList, ArrayRootedContentReadsAsAnArray) {
  const ValueVector items = PropertyList::readArray(kFixtures + "content.xml.plist");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].asValueMap().at("question").asString(), "Water boils at 50 °C at sea level");
  EXPECT_FALSE(items[1].asValueMap().at("answer").asBool());
}

TEST(PropertyList, WrongRootKindReadsAsEmptyWithAMessage) {
  LogCapture log;
  EXPECT_TRUE(PropertyList::readDictionary(kFixtures + "content.xml.plist").empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("content.xml.plist"), std::string::npos);
  EXPECT_NE(log.lines[0].find("the root is an array, expected a dictionary"), std::string::npos);

  // The same rule with the kinds swapped and a binary file. The capture is still the first one, so
  // the new message is found at index 1.
  EXPECT_TRUE(PropertyList::readArray(kFixtures + "sample.bin.plist").empty());
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[1].find("the root is a dictionary, expected an array"), std::string::npos);
}

TEST(PropertyList, MissingFileReadsAsEmptyWithItsNameInTheMessage) {
  LogCapture log;
  EXPECT_TRUE(PropertyList::readDictionary(kFixtures + "no-such-file.plist").empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no-such-file.plist"), std::string::npos);
}

struct TextCase {
  const char* xml;       // one value inside <plist>
  const char* expected;  // its text
};

TEST(PropertyList, EntitiesCdataAndCommentsDecodeInText) {
  // References come in decimal and in hex with either case of the x. 128512 is 0x1F600, past the
  // 16-bit range, and must become four bytes of UTF-8.
  const TextCase cases[] = {
      {"<string>&amp;&lt;&gt;&quot;&apos;</string>", "&<>\"'"},
      {"<string>&#65;&#x42;&#X43;</string>", "ABC"},
      {"<string>&#x11F;&#305;</string>", "ğı"},
      {"<string>&#128512;</string>", "\xF0\x9F\x98\x80"},
      {"<string>a &amp;amp; b</string>", "a &amp; b"},  // decoded once, not twice
      {"<string><![CDATA[a<b&c]]></string>", "a<b&c"},
      {"<string>x<!-- note -->y</string>", "xy"},
      {"<string>  spaced\n text  </string>", "  spaced\n text  "},  // strings keep their white space
      {"<string/>", ""},
      {"<string ></string >", ""},
      {"<integer>\n  42\n</integer>", "42"},  // numbers do not
      {"<real> 1.25 </real>", "1.25"},
      {"<true></true>", "true"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.xml);
    // A new capture for each case, so a message is counted against the text that caused it.
    LogCapture log;
    const Value value = PropertyList::read(plist(c.xml));
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines[0]);
    // asString gives a text for numbers and booleans too, which lets one table cover all these
    // kinds.
    EXPECT_EQ(value.asString(), c.expected);
  }
}

TEST(PropertyList, KeysDecodeAndLeniencyAroundTheRoot) {
  const ValueMap keyed = PropertyList::readDictionaryFromBuffer(
      plist("<dict>\n<!-- c -->\n<key>a&amp;b</key> <string>1</string>\n<key/><integer>2</integer></dict>"));
  EXPECT_EQ(keyed.at("a&b").asString(), "1");
  // An empty key element is accepted and stands for the empty string as a key.
  EXPECT_EQ(keyed.at("").asInt(), 2);

  // A bare dictionary document without <plist>, a BOM and a DOCTYPE.
  const ValueMap bare = PropertyList::readDictionaryFromBuffer(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE plist PUBLIC \"-//x//y\" "
      "\"z.dtd\"><dict><key>k</key><false/></dict>");
  EXPECT_EQ(bare.at("k").asString(), "false");
}

TEST(PropertyList, DictionaryKeysInAnyOrderReadSortedAndTheLastRepeatWins) {
  // Each case: the body of a dictionary, then its entries as read, in order.
  const struct {
    const char* body;
    const char* expected;
  } cases[] = {
      {"<key>a</key><integer>1</integer><key>b</key><integer>2</integer>", "a=1 b=2 "},
      {"<key>b</key><integer>1</integer><key>a</key><integer>2</integer>", "a=2 b=1 "},
      {"<key>a</key><integer>1</integer><key>a</key><integer>2</integer>", "a=2 "},
      {"<key>b</key><integer>1</integer><key>a</key><integer>2</integer><key>b</key><integer>3</integer>",
       "a=2 b=3 "},
      // Decoded keys compare by their text, not their spelling in the file.
      {"<key>b&amp;</key><integer>1</integer><key>a</key><integer>2</integer><key>b&amp;</key><integer>3</"
       "integer>",
       "a=2 b&=3 "},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const ValueMap map =
        PropertyList::readDictionaryFromBuffer(plist(std::string("<dict>") + c.body + "</dict>"));
    std::string order;
    // Joining the entries in the map's own order tests that order as well as the values: b=1
    // written before a=2 must read "a=2 b=1 ".
    for (const auto& [key, value] : map) order += key.str() + "=" + value.asString() + " ";
    EXPECT_EQ(order, c.expected) << c.body;
    EXPECT_TRUE(log.lines.empty()) << c.body;
    // A nested dictionary takes the same path.
    const ValueMap outer = PropertyList::readDictionaryFromBuffer(
        plist(std::string("<dict><key>in</key><dict>") + c.body + "</dict></dict>"));
    order.clear();
    for (const auto& [key, value] : outer.at("in").asValueMap())
      order += key.str() + "=" + value.asString() + " ";
    EXPECT_EQ(order, c.expected) << c.body;
  }
}

TEST(PropertyList, WrittenXmlReadsBackAsTheSameTree) {
  const ValueMap original = PropertyList::readDictionary(kFixtures + "sample.xml.plist");
  ASSERT_FALSE(original.empty());
  ValueMap tricky = original;
  // Hard cases for a writer: a control character that XML 1.0 does not allow, a carriage return
  // that XML parsers normalise to a newline, markup characters, and the sequence that ends a CDATA
  // section. The length 12 counts the characters from a to the tab.
  tricky.insert_or_assign("control", std::string("a\x01"
                                                 "b\r\n<&>]]>\t",
                                                 12));
  // Markup in a key, and an empty dictionary and an empty array that must keep their kinds side by
  // side.
  tricky.insert_or_assign("key <&>", Value(ValueVector{Value(ValueMap()), Value(ValueVector())}));
  const Value root(tricky);
  LogCapture log;
  EXPECT_EQ(PropertyList::read(PropertyList::writeXml(root)), root);
  EXPECT_TRUE(log.lines.empty());
}

// Keeping the file's text changes where long strings live, never what they read.
TEST(PropertyList, KeepingTheTextReadsTheSameTreeAsCopyingIt) {
  const std::string longPlain = "a plain string longer than the small-string buffer of std::string";
  // Some strings read exactly as they stand in the file, while those with entities differ from its
  // bytes and have to be decoded. Both sorts appear here, at the top level and inside nested
  // containers.
  const std::vector<std::string> documents = {
      readBytes(kFixtures + "sample.xml.plist"),
      plist(
          "<dict><key>plain</key><string>" + longPlain +
          "</string><key>entities</key><string>Fish &amp; chips, &lt;hot&gt; &#x263A; and more text</string>"
          "<key>cdata</key><string><![CDATA[<not markup> and a long enough tail]]></string>"
          "<key>spaced end tag</key><string>" +
          longPlain +
          "</string ><key>real</key><real>  -12.5000000000000000001  </real>"
          "<key>list</key><array><string>" +
          longPlain + "</string><dict><key>inner</key><string>" + longPlain +
          "</string></dict></array></dict>"),
  };
  for (const std::string& document : documents) {
    ASSERT_FALSE(document.empty());
    const Value copied = PropertyList::read(document);
    ASSERT_TRUE(copied.isMap());
    Value kept = PropertyList::readKeepingText(document);  // reads from its own copy of the bytes
    EXPECT_EQ(kept, copied);
    // The copy is made while kept still has its text, then kept is cleared. If a copied Value
    // still pointed into the original's bytes, the comparison after that would read released
    // memory.
    const Value copyOfKept = kept;
    kept = Value();  // the copy owns all its text
    EXPECT_EQ(copyOfKept, copied);
  }
}

// ---- hostile and broken files ------------------------------------------------

struct BrokenCase {
  const char* label;
  // A std::string and not a C string, because binary samples contain zero bytes.
  std::string bytes;
  const char* fault;  // part of the expected message
};

// Expects a null Value and exactly one message that holds both the file name passed in and the
// fault text, then the identical messages from readKeepingText. A failed ASSERT leaves only this
// function, so the caller's loop still goes on to the next sample.
void expectRefused(const BrokenCase& c) {
  SCOPED_TRACE(c.label);
  std::vector<std::string> lines;
  {
    LogCapture log;
    const Value value = PropertyList::read(c.bytes, "broken.plist");
    EXPECT_TRUE(value.isNull());
    // Copied out because this capture ends with the block, before the second one begins.
    lines = log.lines;
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken.plist"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
  // The reader that keeps the text refuses the same files the same way.
  LogCapture kept;
  EXPECT_TRUE(PropertyList::readKeepingText(c.bytes, "broken.plist").isNull());
  EXPECT_EQ(kept.lines, lines);
}

// Writes all the opening texts and then all the closing ones: a depth of 2 with array tags gives
// <array><array></array></array>. A depth of 0 gives an empty string.
std::string nested(const char* open, const char* close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(PropertyList, MalformedXmlReadsAsNothingWithOneMessage) {
  // Each entity repeats the one before it ten times, so lol9 would stand for 1000 copies of lol if
  // it were expanded. The reader must instead call lol9 unknown, although the DOCTYPE declares it.
  const std::string laughs =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE plist [\n"
      "  <!ENTITY lol \"lol\">\n"
      "  <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      "  <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
      "  <!ENTITY lol9 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
      "]>\n"
      "<plist><dict><key>a</key><string>&lol9;</string></dict></plist>\n";
  // The entity names a file on disk. It must get the same answer as the one above, with nothing of
  // that file in the result.
  const std::string external =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [ <!ENTITY secret SYSTEM \"file:///etc/passwd\"> ]>\n"
      "<plist><string>&secret;</string></plist>";
  // Samples cut off in the middle are written without plist, which would add the closing tag they
  // must lack. kMaxDepth + 1 is the smallest depth refused, and 200000 levels must meet the same
  // limit instead of using up the stack. The expected texts spell out 256, so they have to change
  // together with kMaxDepth.
  const BrokenCase cases[] = {
      {"empty file", "", "no plist element"},
      {"truncated inside a string", "<plist><dict><key>a</key><string>x", "end of file inside <string>"},
      {"truncated after a value", "<plist><dict><key>a</key><string>x</string>", "end of file inside <dict>"},
      {"dictionary never closed", plist("<dict><key>a</key><string>x</string>"),
       "expected </dict>, found </plist>"},
      {"mismatched end tag", plist("<array><string>x</string></dict>"), "expected </array>, found </dict>"},
      {"key without value at the end", plist("<dict><key>lonely</key></dict>"), "key 'lonely' has no value"},
      {"key followed by a key", plist("<dict><key>a</key><key>b</key><string/></dict>"),
       "key 'a' has no value"},
      {"value without key", plist("<dict><string>x</string></dict>"),
       "expected <key> in <dict>, found <string>"},
      {"unknown element", plist("<dict><key>a</key><number>1</number></dict>"), "unknown element <number>"},
      {"text inside a dictionary", plist("<dict>stray<key>a</key><true/></dict>"), "text inside <dict>"},
      {"two roots", plist("<dict/><dict/>"), "more than one value inside <plist>"},
      {"empty plist", plist(""), "empty <plist>"},
      {"content after the end", plist("<dict/>") + "junk", "content after the end"},
      {"element inside a string", plist("<string>a<b/></string>"), "element inside <string>"},
      {"non-empty true", plist("<true>yes</true>"), "<true> must be empty"},
      {"bad base64", plist("<data>QUJD@@@</data>"), "invalid base64"},
      {"unterminated comment", plist("<!-- <dict/>"), "unterminated comment"},
      {"unterminated entity", plist("<string>&amp</string>"), "unterminated entity reference"},
      {"surrogate reference", plist("<string>&#xD800;</string>"), "bad character reference"},
      {"reference beyond Unicode", plist("<string>&#99999999;</string>"), "bad character reference"},
      {"declared entities are not expanded", laughs, "unknown entity &lol9;"},
      {"external entities are never fetched", external, "unknown entity &secret;"},
      {"nesting too deep", plist(nested("<array>", "</array>", PropertyList::kMaxDepth + 1)),
       "nested deeper than 256"},
      {"absurd nesting", nested("<dict><key>k</key>", "</dict>", 200000), "nested deeper than 256"},
      {"old text form", "{\n  frames = { a = 1; };\n}\n", "old-style (OpenStep) property lists are not read"},
      {"old text array", "  ( one, two )", "old-style (OpenStep) property lists are not read"},
  };
  for (const BrokenCase& c : cases) expectRefused(c);
}

TEST(PropertyList, NestingUpToTheLimitIsRead) {
  LogCapture log;
  Value value = PropertyList::read(plist(nested("<array>", "</array>", PropertyList::kMaxDepth)));
  EXPECT_TRUE(log.lines.empty());
  int depth = 0;
  // Follows the first element downwards and counts arrays. The innermost array is empty and leaves
  // through the break, which skips the loop's own increment, so it is counted inside. Two nested
  // arrays count 1 for the outer one and 2 after the inner one.
  for (const Value* v = &value; v->isVector(); ++depth) {
    if (v->asValueVector().empty()) {
      ++depth;
      break;
    }
    v = &v->asValueVector().front();
  }
  EXPECT_EQ(depth, PropertyList::kMaxDepth);
}

TEST(PropertyList, EveryTruncationOfTheFixturesIsRefusedCleanly) {
  for (const char* name : {"sample.xml.plist", "sample.bin.plist"}) {
    const std::string whole = readBytes(kFixtures + name);
    ASSERT_FALSE(whole.empty()) << name;
    // The XML form is complete once </plist> is in; only the newline may go.
    const std::size_t complete =
        whole.rfind("</plist>") != std::string::npos ? whole.rfind("</plist>") + 8 : whole.size();
    // Stops one byte short of the complete file, since that length would read successfully. The 8
    // above is the length of </plist>; the binary form has no such tag, so there the loop runs to
    // the last byte.
    for (std::size_t length = 0; length < complete; ++length) {
      LogCapture log;
      // Cutting a view avoids copying the file for each length.
      const Value value = PropertyList::read(std::string_view(whole).substr(0, length), name);
      // ASSERT ends the test at the first bad length, where EXPECT could repeat the failure for
      // thousands of them.
      ASSERT_TRUE(value.isNull()) << name << " cut to " << length;
      ASSERT_EQ(log.lines.size(), 1u) << name << " cut to " << length;
    }
  }
}

TEST(PropertyList, CorruptedBinaryBytesNeverPassSilently) {
  const std::string whole = readBytes(kFixtures + "sample.bin.plist");
  ASSERT_FALSE(whole.empty());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // Flips the lowest bit, the highest bit and then all eight bits of the byte.
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      // A new copy every time, so exactly one byte differs from the sound file.
      std::string damaged = whole;
      damaged[i] = static_cast<char>(damaged[i] ^ flip);
      LogCapture log;
      const Value value = PropertyList::read(damaged, "flipped");
      // Either a tree without a word, or nothing and one message.
      ASSERT_EQ(value.isNull(), log.lines.size() == 1u) << "byte " << i;
      // Needed beside the check above, which a tree with two messages would pass: it is not null,
      // and the count is not 1.
      ASSERT_LE(log.lines.size(), 1u);
    }
  }
}

// Assembles a binary property list from object bytes: one-byte references
// unless told otherwise, two-byte offsets, and a trailer that can be bent.
struct BinaryBuilder {
  // The raw bytes of each object, marker included. An object's place in this vector is the index
  // that references to it use.
  std::vector<std::string> objects;
  unsigned referenceWidth = 1;
  unsigned offsetWidth = 2;
  // The fields are signed so that -1 can mean "use the real value"; build puts that value in.
  std::int64_t objectCount = -1;  // -1: the real count
  std::uint64_t top = 0;
  std::int64_t tableOffset = -1;  // -1: where the table really is
  std::int64_t firstOffset = -1;  // -1: where object 0 really is

  // Encodes with the width in force at the time of the call, so referenceWidth has to be set
  // before any object is put together.
  std::string ref(std::uint64_t index) const { return bigEndian(index, referenceWidth); }

  // Most significant byte first: 300 in two bytes gives 0x01 0x2C. High bytes that do not fit are
  // dropped, and width 0 gives an empty string. The width must not exceed 8, because shifting a
  // 64-bit value by 64 bits is undefined.
  static std::string bigEndian(std::uint64_t value, unsigned width) {
    std::string bytes(width, '\0');
    for (unsigned i = 0; i < width; ++i) bytes[width - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  }

  // Lays out the 8-byte header, the objects, the offset table and a 32-byte trailer: six zero
  // bytes, the two widths, then object count, top object and table offset in 8 bytes each. An
  // object's offset is the output size just before it is appended, so object 0 sits at 8.
  std::string build() const {
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
      offsets.push_back(out.size());
      out += object;
    }
    // Changes only the table entry; the object's bytes stay where they are, so the file differs
    // from a sound one in this number alone.
    if (firstOffset >= 0 && !offsets.empty()) offsets[0] = static_cast<std::uint64_t>(firstOffset);
    const std::uint64_t table = out.size();
    for (const std::uint64_t offset : offsets) out += bigEndian(offset, offsetWidth);
    out += std::string(6, '\0');
    out += static_cast<char>(offsetWidth);
    out += static_cast<char>(referenceWidth);
    out += bigEndian(objectCount >= 0 ? static_cast<std::uint64_t>(objectCount) : objects.size(), 8);
    out += bigEndian(top, 8);
    out += bigEndian(tableOffset >= 0 ? static_cast<std::uint64_t>(tableOffset) : table, 8);
    return out;
  }
};

// The kind fills the high four bits and the count the low four: kind 0xD with count 1 gives 0xD1.
// A count above 15 would spill into the kind. For strings and arrays, 0xF says that the real
// length follows as an integer object.
std::string marker(unsigned kind, unsigned count) {
  return std::string(1, static_cast<char>((kind << 4) | count));
}

BinaryBuilder smallDictionary() {
  // { "a": [1] }
  BinaryBuilder b;
  // Object 0 is a dictionary of one pair, with its key in object 1 and its value in object 2.
  // Object 1 is the string a, object 2 an array that refers to object 3, and object 3 the one-byte
  // integer 1.
  b.objects = {marker(0xD, 1) + b.ref(1) + b.ref(2), marker(0x5, 1) + "a", marker(0xA, 1) + b.ref(3),
               marker(0x1, 0) + "\x01"};
  return b;
}

TEST(PropertyList, BinaryBuilderMakesAReadableFile) {
  LogCapture log;
  // Shows that the unspoilt file is readable, so a refusal in the next test comes from the fault
  // put in and not from the builder's layout.
  EXPECT_EQ(PropertyList::readDictionaryFromBuffer(smallDictionary().build()),
            (ValueMap{{"a", ValueVector{Value(1)}}}));
  EXPECT_TRUE(log.lines.empty());
}

TEST(PropertyList, HostileBinaryFilesReadAsNothingWithOneMessage) {
  std::vector<BrokenCase> cases;
  // Builds the bytes at once, so b can be reset and reused for the next case.
  const auto add = [&cases](const char* label, const BinaryBuilder& b, const char* fault) {
    cases.push_back({label, b.build(), fault});
  };
  BinaryBuilder b;

  // Files of a few objects, one fault in them.
  const BinaryBuilder plain;  // its references are one byte wide
  // The long string claims 0xC8 = 200 bytes and has 3. The absurd array count is 2^63 - 1, stored
  // as an 8-byte integer. The dictionary cycle runs from object 0 to object 1, whose value refers
  // back to 0.
  const struct {
    const char* label;
    std::vector<std::string> objects;
    const char* fault;
  } objectCases[] = {
      {"array containing itself", {marker(0xA, 1) + plain.ref(0)}, "object 0 contains itself"},
      {"cycle through a dictionary",
       {marker(0xA, 1) + plain.ref(1), marker(0xD, 1) + plain.ref(2) + plain.ref(0), marker(0x5, 1) + "k"},
       "object 0 contains itself"},
      {"reference out of range", {marker(0xA, 1) + plain.ref(9)}, "reference 9 out of range"},
      {"string longer than the file",
       {marker(0x5, 0xF) + marker(0x1, 0) + "\xC8" + "abc"},
       "runs past the object area"},
      {"array with an absurd count",
       {marker(0xA, 0xF) + marker(0x1, 3) + BinaryBuilder::bigEndian(~0ULL >> 1, 8)},
       "runs past the object area"},
      {"length with a bad marker", {marker(0x5, 0xF) + marker(0x3, 0) + "\x01"}, "bad length"},
      {"dictionary key that is a number",
       {marker(0xD, 1) + plain.ref(1) + plain.ref(1), marker(0x1, 0) + "\x05"},
       "key that is not a string"},
      {"unknown object type", {marker(0x7, 0)}, "unsupported type 0x70"},
  };
  for (const auto& objectCase : objectCases) {
    // Resetting also brings back the default widths and the -1 fields, so nothing carries over
    // from the case before.
    b = {};
    b.objects = objectCase.objects;
    add(objectCase.label, b, objectCase.fault);
  }

  // The trailer's fields, each spoilt in a file that is otherwise sound.
  const struct {
    const char* label;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*spoil)(BinaryBuilder&);
    const char* fault;
  } trailerCases[] = {
      {"top object out of range", [](BinaryBuilder& t) { t.top = 5; }, "top object 5 out of range"},
      {"object offset beyond the file", [](BinaryBuilder& t) { t.firstOffset = 4000; },
       "offset 4000 out of range"},
      {"object offset inside the header", [](BinaryBuilder& t) { t.firstOffset = 3; },
       "offset 3 out of range"},
      {"offset table longer than the file", [](BinaryBuilder& t) { t.objectCount = 1000; },
       "offset table runs past the trailer"},
      {"offset table beyond the file", [](BinaryBuilder& t) { t.tableOffset = 5000; },
       "offset table out of range"},
      {"zero offset width", [](BinaryBuilder& t) { t.offsetWidth = 0; }, "bad integer widths"},
      {"reference width above eight", [](BinaryBuilder& t) { t.referenceWidth = 9; }, "bad integer widths"},
  };
  for (const auto& trailer : trailerCases) {
    b = smallDictionary();
    // The references were encoded when the dictionary was made, so a reference width of 9 reaches
    // only the trailer and never bigEndian. Offset 3 falls inside the 8 bytes of the header.
    trailer.spoil(b);
    add(trailer.label, b, trailer.fault);
  }

  // Each array holds the next one twice: 40 objects standing for 2^40 values.
  b = {};
  // Object i refers twice to object i + 1. There is no cycle, and some 40 levels stay well under
  // the depth limit, so only a limit on the number of values can stop the reader.
  for (unsigned i = 0; i < 40; ++i) b.objects.push_back(marker(0xA, 2) + b.ref(i + 1) + b.ref(i + 1));
  b.objects.push_back(marker(0x0, 9));  // true
  add("shared objects expanding exponentially", b, "too many values");

  b = {};
  // Indexes run up to 300 and do not fit in one byte. The width is set before the loop because ref
  // uses it while encoding.
  b.referenceWidth = 2;
  // A chain of 300 arrays, each holding the next, goes past the limit of 256 without any object
  // appearing twice.
  for (unsigned i = 0; i < 300; ++i) b.objects.push_back(marker(0xA, 1) + b.ref(i + 1));
  b.objects.push_back(marker(0x0, 8));
  add("nesting too deep", b, "nested deeper than 256");

  // The header alone, with no room for the trailer.
  cases.push_back({"too short", "bplist00", "too short"});
  std::string otherVersion = smallDictionary().build();
  // Index 7 is the last character of the header, so bplist00 becomes bplist01 while the rest stays
  // sound.
  otherVersion[7] = '1';
  cases.push_back({"other version", otherVersion, "unsupported binary plist version"});

  for (const BrokenCase& c : cases) expectRefused(c);
}

}  // namespace
}  // namespace qw
