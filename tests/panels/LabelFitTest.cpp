// Fitting a label to its box: the asked size when the text fits, shrinking
// down to the floor, wrapping only below it; and the one-message guards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/DataShared.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/TextRenderer.h"
#include "engine/ui/Button.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"
#include "panels/ContentGuards.h"
#include "panels/LabelFit.h"
#include "support/LogCapture.h"

namespace quizway {
namespace {

constexpr const char* kFont = "no such font, so the bundled fallback";

TEST(LabelFit, KeepsShrinksOrWrapsByWhatTheBoxHolds) {
  struct Case {
    const char* what;
    std::string text;
    float widthShare;  // of the text's one-line width at the asked size
    bool keepsSize;
    bool wraps;
  };
  const Case cases[] = {
      {"text that fits keeps its size", "A statement that fits", 1.1f, true, false},
      {"a slightly longer line shrinks", "A statement a little too long", 0.8f, false, false},
      {"too long even at the floor wraps", "A statement far too long for its place", 0.4f, false, true},
  };
  for (const Case& c : cases) {
    const float width = measureText(c.text, kFont, 24.0f).width * c.widthShare;
    qw::RefPtr<qw::Label> label(qw::Label::createWithSystemFont(c.text, kFont, 24.0f));
    fitLabel(label.get(), 24.0f, 12.0f, width, 0.0f);
    EXPECT_EQ(label->getSystemFontSize() == 24.0f, c.keepsSize) << c.what;
    EXPECT_GE(label->getSystemFontSize(), 12.0f) << c.what;
    EXPECT_EQ(label->getDimensions().width > 0.0f, c.wraps) << c.what;
    const float wrapAt = c.wraps ? width : 0.0f;
    EXPECT_LE(measureText(c.text, kFont, label->getSystemFontSize(), wrapAt).width, width + 0.5f) << c.what;

    // A button's title given the same text and box ends the same way.
    qw::RefPtr<qw::ui::Button> button(qw::ui::Button::create());
    fitTitle(button.get(), c.text, kFont, 24.0f, 12.0f, width);
    qw::Label* title = button->getTitleLabel();
    EXPECT_EQ(title->getString(), c.text) << c.what;
    EXPECT_EQ(title->getSystemFontName(), kFont) << c.what;
    EXPECT_FLOAT_EQ(title->getSystemFontSize(), label->getSystemFontSize()) << c.what;
    EXPECT_FLOAT_EQ(title->getDimensions().width, label->getDimensions().width) << c.what;
    EXPECT_LE(title->getContentSize().width, width + 0.5f) << c.what;
  }
}

// A button that changes its title (the character shop's buy and select)
// must not keep the box an earlier, longer title needed.
TEST(LabelFit, ARetitledButtonFitsItsNewTitleAlone) {
  const std::string longText = "A statement far too long for its place";
  const std::string shortText = "Short";
  const float width = measureText(longText, kFont, 24.0f).width * 0.4f;
  qw::RefPtr<qw::ui::Button> button(qw::ui::Button::create());
  fitTitle(button.get(), longText, kFont, 24.0f, 12.0f, width);
  ASSERT_GT(button->getTitleLabel()->getDimensions().width, 0.0f) << "the long title wraps";
  fitTitle(button.get(), shortText, kFont, 24.0f, 12.0f, width);
  EXPECT_FLOAT_EQ(button->getTitleFontSize(), 24.0f);
  EXPECT_FLOAT_EQ(button->getTitleLabel()->getDimensions().width, 0.0f);
  EXPECT_NEAR(button->getTitleLabel()->getContentSize().width, measureText(shortText, kFont, 24.0f).width,
              0.5f);
}

TEST(LabelFit, BoxedTextShrinksUntilItsLinesFitTheHeight) {
  const std::string text = "one two three four five six seven eight nine ten eleven twelve";
  qw::RefPtr<qw::Label> label(qw::Label::createWithSystemFont(text, kFont, 24.0f, {150.0f, 80.0f}));
  fitLabel(label.get(), 24.0f, 8.0f, 150.0f, 80.0f);
  EXPECT_LT(label->getSystemFontSize(), 24.0f);
  EXPECT_LE(measureText(text, kFont, label->getSystemFontSize(), 150.0f).height, 80.0f);
  // Half a point larger would not have fitted.
  EXPECT_FALSE(textFits(text, kFont, label->getSystemFontSize() + 0.5f, 150.0f, 80.0f, true));
}

// The sizes fitting chooses by measuring are the ones it chose when every
// size tried was drawn in full: over the game's own long texts in the three
// languages (Arabic shaped right to left, mixed with digits and Latin), in the
// boxes the screens give them, at the game's frame scale and at 1.
class LabelFitContent : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    qw::Director::getInstance().reset();
    qw::FileUtils::getInstance()->setSearchPaths({QUIZWAY_ASSETS_DIR});
    DataShared::getInstance().language = GetParam();
    DataShared::getInstance().loadData();
  }
  void TearDown() override {
    qw::Director::getInstance().reset();
    qw::TextRenderer::purgeFonts();
    qw::FileUtils::getInstance()->setSearchPaths({});
  }

  // The extent of the drawn picture, as fitting measured it before.
  static TextExtent drawnExtent(const std::string& text, const std::string& font, float size, float wrap) {
    const float scale = qw::Director::getInstance().getFrameScale();
    qw::TextStyle style;
    style.fontName = font;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
    style.boxWidth = wrap > 0.0f ? static_cast<int>(std::lround(wrap * scale)) : 0;
    const qw::Image image = qw::TextRenderer::render(text, style);
    const qw::TextSize measured = qw::TextRenderer::measure(text, style);
    EXPECT_EQ(measured.width, image.getWidth()) << size << " pt, wrap " << wrap << ": " << text;
    EXPECT_EQ(measured.height, image.getHeight()) << size << " pt, wrap " << wrap << ": " << text;
    return {static_cast<float>(image.getWidth()) / scale, static_cast<float>(image.getHeight()) / scale};
  }
  // The old rule: from the asked size down by half points, the first that fits drawn.
  static float drawnFittingSize(const std::string& text, const std::string& font, float size, float floor,
                                float width, float height, bool wrap) {
    for (; size >= floor; size -= 0.5f) {
      const TextExtent line = drawnExtent(text, font, size, 0.0f);
      if (line.width <= width && (height <= 0.0f || line.height <= height)) return size;
      if (wrap && (height <= 0.0f || drawnExtent(text, font, size, width).height <= height)) return size;
    }
    return floor;
  }
};

TEST_P(LabelFitContent, MeasuringChoosesTheSizesDrawingChose) {
  DataShared& data = DataShared::getInstance();
  const std::string& font = data.fontName;
  qw::RefPtr<LHScene> result(LHScene::createWithContentOfFile("Published/Result.lhplist"));
  qw::RefPtr<LHScene> game(LHScene::createWithContentOfFile("Published/GamePlay1.lhplist"));
  ASSERT_TRUE(result && game);
  auto sizeOf = [](LHScene* scene, const char* name) {
    qw::Node* node = LHGetNodeProtocol(scene->getGameWorldNode())->getChildNodeWithName(name);
    EXPECT_NE(node, nullptr) << name;
    return node ? node->getContentSize() : qw::Size{};
  };
  const qw::Size expl = sizeOf(result.get(), "expl");
  const qw::Size header = sizeOf(game.get(), "LabelNode1");
  const qw::Size street = sizeOf(game.get(), "Street");

  std::vector<std::string> explanations, lines;
  for (const qw::ValueVector& category : data.categories) {
    for (const qw::Value& entry : category) {
      const qw::ValueMap& record = entry.asValueMap();
      explanations.push_back(record.at("Explanation").asString());
      lines.push_back(record.at("Answer Line 2").asString());
    }
  }
  for (int note = 1; note <= 7; ++note)
    explanations.push_back(data.getTextName("EndNote" + std::to_string(note)));
  explanations.push_back(data.getTextName("TextQWrong"));
  // The longest of each kind: those are the ones that shrink and wrap.
  auto longest = [](std::vector<std::string> texts, size_t count) {
    std::sort(texts.begin(), texts.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    texts.resize(std::min(count, texts.size()));
    return texts;
  };
  explanations = longest(explanations, 40);
  lines = longest(lines, 40);
  ASSERT_GE(explanations.size(), 20u);

  struct Box {
    const std::vector<std::string>* texts;
    float size, floor, width, height;
    bool wrap;
  };
  const float line = street.width - 20.0f;
  const Box boxes[] = {
      {&explanations, expl.width / 13.0f, 12.0f, expl.width, expl.height, true},
      {&lines, header.width / 7.0f, 14.0f, line, 0.0f, false},
      // Tighter than the screens', so every text searches down through the sizes.
      {&explanations, expl.width / 13.0f, 6.0f, expl.width * 0.6f, expl.height * 0.5f, true},
      {&lines, header.width / 7.0f, 6.0f, line * 0.4f, 0.0f, false},
  };
  int shrunk = 0;
  for (const qw::Size frame : {qw::Size{375.0f, 667.0f}, qw::Size{450.0f, 800.0f}}) {
    qw::Director::getInstance().setFrameSize(frame.width, frame.height);
    SCOPED_TRACE(qw::Director::getInstance().getFrameScale());
    for (const Box& box : boxes) {
      for (const std::string& text : *box.texts) {
        const float chosen =
            fittingFontSize(text, font, box.size, box.floor, box.width, box.height, box.wrap);
        EXPECT_EQ(chosen, drawnFittingSize(text, font, box.size, box.floor, box.width, box.height, box.wrap))
            << box.width << " x " << box.height << ": " << text;
        shrunk += chosen < box.size;
      }
    }
  }
  // Texts that fit at once would compare one size only.
  EXPECT_GT(shrunk, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitContent,
                         ::testing::Values(DataShared::kArabic, DataShared::kEnglish, DataShared::kTurkish));

TEST(ContentGuards, MissingFramesAndBadLevelNumbersAreSaidOnce) {
  resetContentReports();
  qw::test::LogCapture log;
  reportMissingFrame("nowhere.png");
  reportMissingFrame("nowhere.png");
  reportMissingFrame("elsewhere.png");
  EXPECT_EQ(log.lines.size(), 2u);

  DataShared& data = DataShared::getInstance();
  const struct {
    float multiplier;
    int score;
    bool replaced;
  } cases[] = {
      {1.5f, 10, false},    {std::nanf(""), 10, true}, {INFINITY, 10, true}, {-1.0f, 10, true},
      {0.0f, 10, true},     {1e9f, 10, true},          {1.5f, 0, true},      {1.5f, -2147483647 - 1, true},
      {1.5f, 1000000, true}};
  for (const auto& c : cases) {
    data.timerMultiplier = c.multiplier;
    data.targetScore = c.score;
    EXPECT_EQ(sanitiseLevelNumbers(data), c.replaced) << c.multiplier << " " << c.score;
    EXPECT_TRUE(std::isfinite(data.timerMultiplier));
    EXPECT_GE(data.timerMultiplier, kMinTimerMultiplier);
    EXPECT_LE(data.timerMultiplier, kMaxTimerMultiplier);
    EXPECT_GE(data.targetScore, kMinScore);
    EXPECT_LE(data.targetScore, kMaxScore);
  }
  // One message per level file and key: two more lines in all.
  EXPECT_EQ(log.lines.size(), 4u);
  resetContentReports();
}

}  // namespace
}  // namespace quizway
