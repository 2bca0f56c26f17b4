// Labels: English and Arabic rendering against references, the direction
// runs of mixed text, wrapping and alignment in a text box, font fallback and
// the cached raster.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/RenderTestSupport.h"
#include "engine/TextRenderer.h"
#include "support/LogCapture.h"

namespace qw::test {
namespace {

// Arabic words written as escapes so the file reads the same in any editor.
const std::string kArabicHello = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";          // "marhaban"
const std::string kArabicWorld = "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85";  // "al-alam"

class LabelTest : public RenderTest {};

TEST(TextRendererRuns, MixedDirectionsKeepEachRunsOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<TextRun> expected;
  };
  const std::vector<Case> cases = {
      {"latin only", "Level 12", {{"Level 12", false}}},
      {"arabic only", kArabicHello + " " + kArabicWorld, {{kArabicHello + " " + kArabicWorld, true}}},
      // An Arabic paragraph: the number keeps its digits left to right and
      // sits to the left of the word before it.
      {"arabic with digits", kArabicHello + " 2024", {{"2024", false}, {kArabicHello + " ", true}}},
      // A Latin paragraph with an Arabic word inside: the word is one
      // right-to-left run in the middle, the Latin runs around it.
      {"latin around arabic",
       "Hi " + kArabicHello + " there",
       {{"Hi ", false}, {kArabicHello, true}, {" there", false}}},
      {"arabic around latin",
       kArabicHello + " Quiz " + kArabicWorld,
       {{" " + kArabicWorld, true}, {"Quiz", false}, {kArabicHello + " ", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TextRun> runs = TextRenderer::visualRuns(c.text);
    ASSERT_EQ(runs.size(), c.expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.expected[i].text) << i;
      EXPECT_EQ(runs[i].rightToLeft, c.expected[i].rightToLeft) << i;
    }
  }
}

TEST_F(LabelTest, EnglishAndArabicMatchTheReference) {
  scene_->addChild(LayerColor::create({30, 30, 60, 255}, 160, 160));
  Label* english = Label::createWithSystemFont("Quizway 42", "", 20);
  english->setPosition({80, 130});
  english->setColor({255, 220, 120});
  scene_->addChild(english);
  Label* arabic = Label::createWithSystemFont(kArabicHello + " " + kArabicWorld, "", 22);
  arabic->setPosition({80, 90});
  scene_->addChild(arabic);
  Label* mixed = Label::createWithSystemFont(kArabicHello + " 15 Quiz", "", 18);
  mixed->setPosition({80, 50});
  mixed->setColor({120, 230, 160});
  scene_->addChild(mixed);
  expectMatchesReference(frame(), "labels");
}

TEST_F(LabelTest, TextBoxWrapsAndAligns) {
  Label* one = Label::createWithSystemFont("one two three four", "", 16);
  float lineHeight = one->getContentSize().height;
  Label* boxed =
      Label::createWithSystemFont("one two three four", "", 16, Size{60, 0}, TextHAlignment::Right);
  EXPECT_EQ(boxed->getContentSize().width, 60.0f);
  EXPECT_GE(boxed->getContentSize().height, 2.5f * lineHeight);  // three lines at least

  // Right alignment puts ink against the right edge of the box, none at the left.
  Label* right =
      Label::createWithSystemFont("ab", "", 16, Size{100, 30}, TextHAlignment::Right, TextVAlignment::Center);
  Texture* texture = right->getTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(right->getContentSize(), (Size{100, 30}));
  auto inkInColumns = [&](int from, int to) {
    int ink = 0;
    for (int x = from; x < to; ++x) {
      for (int y = 0; y < texture->getPixelsHigh(); ++y) ink += texture->getPixel(x, y).a > 128 ? 1 : 0;
    }
    return ink;
  };
  EXPECT_EQ(inkInColumns(0, 60), 0);
  EXPECT_GT(inkInColumns(80, 100), 10);
}

TEST_F(LabelTest, RasterIsRebuiltOnlyWhenTheTextChanges) {
  Label* label = Label::createWithSystemFont("12", "", 16);
  Texture* first = label->getTexture();
  float width = label->getContentSize().width;
  label->setString("12");
  EXPECT_EQ(label->getTexture(), first);
  label->setColor({255, 0, 0});  // tinting needs no new raster
  EXPECT_EQ(label->getTexture(), first);
  label->setString("1234");
  EXPECT_NE(label->getTexture(), first);
  EXPECT_GT(label->getContentSize().width, width * 1.5f);
  label->setString("");
  EXPECT_EQ(label->getTexture(), nullptr);
  EXPECT_EQ(label->getContentSize(), (Size{0, 0}));
}

// A statement's raster is dropped with it and its buffer makes the next
// one's: the next raster must be that text alone, nothing of the last one.
TEST_F(LabelTest, TheNextTextIsDrawnInTheLastOnesBufferWithNothingOfItLeft) {
  Image::dropRecycled();
  TextStyle style;
  style.pixelSize = static_cast<int>(std::lround(20.0f * Label::pixelScale()));
  const Image fresh =
      TextRenderer::render("Statement number two", style);  // nothing to recycle: a new buffer
  ASSERT_FALSE(fresh.empty());

  RefPtr<Label> label = Label::createWithSystemFont("Statement number one!", "", 20);
  ASSERT_NE(label->getTexture(), nullptr);
  AutoreleasePool::getInstance().clear();  // the frame ends: the label alone holds its raster
  label->setString("Statement number two");
  EXPECT_EQ(Image::recycledKept(), 1u) << "the first raster's buffer is handed back";
  Texture* next = label->getTexture();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Image::recycledKept(), 0u) << "and makes the next raster";
  EXPECT_EQ(pixelsDifferingFrom(*next, fresh), 0);
}

// The size is known at once after each change, the raster only when drawn:
// the two must agree whatever the text, box and alignment.
TEST_F(LabelTest, TheSizeKnownBeforeDrawingIsTheDrawnOne) {
  struct Case {
    const char* name;
    std::string text;
    Size box;
    float fontSize;
  };
  const std::vector<Case> cases = {
      {"one line", "Level 12", {0, 0}, 30},
      {"wrapped in a width", "one two three four five", {60, 0}, 16},
      {"a whole box", "ab", {100, 30}, 16},
      {"arabic", kArabicHello + " " + kArabicWorld, {0, 0}, 22},
      {"two paragraphs", "first\nsecond line", {0, 0}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label* label = Label::createWithSystemFont("x", "", 12);
    label->setString(c.text);  // then fitted, as screens do: only the end is drawn
    label->setDimensions(c.box.width, c.box.height);
    label->setSystemFontSize(c.fontSize);
    const Size known = label->getContentSize();
    Texture* texture = label->getTexture();
    ASSERT_NE(texture, nullptr);
    const float scale = Label::pixelScale();
    EXPECT_EQ(known, (Size{texture->getPixelsWide() / scale, texture->getPixelsHigh() / scale}));
  }
}

TEST_F(LabelTest, MissingFontFallsBackWithOneMessage) {
  std::vector<std::string> lines;
  Label* a = nullptr;
  Label* b = nullptr;
  {
    LogCapture log;
    a = Label::createWithSystemFont("Hello", "NoSuchFont-Black.ttf", 16);
    b = Label::createWithSystemFont("Again", "NoSuchFont-Black.ttf", 16);
    lines = log.lines;
  }
  ASSERT_NE(a->getTexture(), nullptr);
  ASSERT_NE(b->getTexture(), nullptr);
  size_t mentions = 0;
  for (const std::string& line : lines)
    mentions += line.find("NoSuchFont-Black.ttf") != std::string::npos ? 1 : 0;
  EXPECT_EQ(mentions, 1u);
  EXPECT_EQ(TextRenderer::resolveFont("NoSuchFont-Black.ttf"), TextRenderer::fallbackFontPath());
}

}  // namespace
}  // namespace qw::test
