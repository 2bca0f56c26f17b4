// Label rasters kept by text and style: a text that comes back is drawn once
// and shared; a text seen once passes through; the least recently used goes
// when the budget is full; purged fonts drop everything.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LabelRasterCache.h"
#include "engine/RenderTestSupport.h"
#include "engine/TextRenderer.h"
#include "support/HeadlessTest.h"

namespace qw {
namespace {

TextStyle styleOf(int pixelSize) {
  TextStyle style;
  style.pixelSize = pixelSize;
  return style;
}

// Whether the texture holds exactly what drawing the text afresh gives.
void expectDrawnAfresh(Texture* texture, const std::string& text, const TextStyle& style) {
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(test::pixelsDifferingFrom(*texture, TextRenderer::render(text, style)), 0);
}

class LabelRasterCacheTest : public test::HeadlessTest {
 protected:
  void SetUp() override {
    test::HeadlessTest::SetUp();
    cache().clear();
  }
  void TearDown() override {
    cache().setBudget(LabelRasterCache::kDefaultBudget);
    cache().clear();
    test::HeadlessTest::TearDown();
  }
  static LabelRasterCache& cache() { return LabelRasterCache::getInstance(); }

  // Draws `text` twice so that it is kept, and answers the kept raster.
  static RefPtr<Texture> kept(const std::string& text, const TextStyle& style) {
    RefPtr<Texture> once = cache().rasterFor(text, style);
    return cache().rasterFor(text, style);
  }
};

TEST_F(LabelRasterCacheTest, ATextIsKeptFromItsSecondDrawingAndSharedFromThenOn) {
  const TextStyle style = styleOf(30);
  RefPtr<Texture> first = cache().rasterFor("42", style);
  EXPECT_EQ(cache().size(), 0u) << "seen once: not kept";
  RefPtr<Texture> second = cache().rasterFor("42", style);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(cache().size(), 1u);
  EXPECT_EQ(cache().rasterFor("42", style), second.get());
  expectDrawnAfresh(second.get(), "42", style);
  EXPECT_EQ(cache().rasterFor("", style), nullptr) << "an empty text draws nothing";
}

TEST_F(LabelRasterCacheTest, EveryPartOfTheStyleMakesAnotherRaster) {
  TextStyle base = styleOf(24);
  base.boxWidth = 100;
  base.boxHeight = 50;  // 20 KB, short enough to keep
  RefPtr<Texture> original = kept("Level 7", base);
  struct Case {
    const char* name;
    std::string text;
    TextStyle style;
  };
  std::vector<Case> cases;
  auto variant = [&](const char* name, auto change, std::string text = "Level 7") {
    Case c{name, std::move(text), base};
    change(c.style);
    cases.push_back(c);
  };
  variant(
      "text", [](TextStyle&) {}, "Level 8");
  variant("pixel size", [](TextStyle& s) { s.pixelSize = 25; });
  variant("box width", [](TextStyle& s) { s.boxWidth = 101; });
  variant("box height", [](TextStyle& s) { s.boxHeight = 51; });
  variant("horizontal alignment", [](TextStyle& s) { s.horizontal = TextHAlignment::Right; });
  variant("vertical alignment", [](TextStyle& s) { s.vertical = TextVAlignment::Bottom; });
  variant("font name", [](TextStyle& s) { s.fontName = "NoSuchFont.ttf"; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefPtr<Texture> other = kept(c.text, c.style);
    EXPECT_NE(other.get(), original.get());
    expectDrawnAfresh(other.get(), c.text, c.style);
  }
  EXPECT_EQ(cache().rasterFor("Level 7", base), original.get()) << "the original is still kept";
}

TEST_F(LabelRasterCacheTest, TheLeastRecentlyUsedGoesFirstAndNothingLargerThanTheBudgetStays) {
  const TextStyle style = styleOf(20);
  RefPtr<Texture> a = kept("AAAA", style);
  const size_t one = cache().bytes();
  ASSERT_GT(one, 0u);
  cache().setBudget(one * 2 + one / 2);  // two rasters of this size, not three
  RefPtr<Texture> b = kept("BBBB", style);
  EXPECT_EQ(cache().rasterFor("AAAA", style), a.get());  // A used last now
  RefPtr<Texture> c = kept("CCCC", style);
  EXPECT_EQ(cache().size(), 2u);
  EXPECT_LE(cache().bytes(), one * 2 + one / 2);
  EXPECT_EQ(cache().rasterFor("AAAA", style), a.get());
  EXPECT_EQ(cache().rasterFor("CCCC", style), c.get());
  EXPECT_NE(cache().rasterFor("BBBB", style), b.get()) << "B was used longest ago";

  cache().setBudget(one / 2);
  EXPECT_EQ(cache().size(), 0u) << "a smaller budget lets go at once";
  RefPtr<Texture> big = kept("AAAA", style);
  EXPECT_EQ(cache().size(), 0u);
  expectDrawnAfresh(big.get(), "AAAA", style);

  // However large the budget, a long text is not kept.
  cache().setBudget(size_t{64} << 20);
  TextStyle wide = styleOf(40);
  wide.boxWidth = 400;
  wide.boxHeight = 80;  // 400 x 80 x 4 bytes, above the largest kept
  RefPtr<Texture> statement = kept("A statement long enough to wrap", wide);
  EXPECT_EQ(cache().size(), 0u);
  expectDrawnAfresh(statement.get(), "A statement long enough to wrap", wide);
}

TEST_F(LabelRasterCacheTest, PurgedFontsDropWhatWasDrawnWithThem) {
  const TextStyle style = styleOf(18);
  RefPtr<Texture> before = kept("Quiz", style);
  TextRenderer::purgeFonts();
  RefPtr<Texture> after = cache().rasterFor("Quiz", style);
  EXPECT_NE(after.get(), before.get());
  EXPECT_EQ(cache().size(), 0u) << "and the text starts again as seen once";
  expectDrawnAfresh(before.get(), "Quiz", style);  // still whole for the label that holds it
}

TEST_F(LabelRasterCacheTest, LabelsShowingTheSameTextShareOneRasterThatOutlivesTheCache) {
  RefPtr<Label> first = Label::createWithSystemFont("17", "", 30);
  RefPtr<Label> second = Label::createWithSystemFont("17", "", 30);
  ASSERT_NE(first->getTexture(), nullptr);   // drawn once
  ASSERT_NE(second->getTexture(), nullptr);  // drawn again: kept from now on
  RefPtr<Label> third = Label::createWithSystemFont("17", "", 30);
  EXPECT_EQ(third->getTexture(), second->getTexture());
  EXPECT_EQ(third->getContentSize(), first->getContentSize());
  RefPtr<Label> tinted = Label::createWithSystemFont("17", "", 30);
  tinted->setTextColor({255, 0, 0, 255});  // drawn in another colour from the same raster
  EXPECT_EQ(tinted->getTexture(), second->getTexture());

  cache().clear();
  Texture* shared = third->getTexture();
  TextStyle style = styleOf(static_cast<int>(30 * Label::pixelScale() + 0.5f));
  expectDrawnAfresh(shared, "17", style);
}

}  // namespace
}  // namespace qw
