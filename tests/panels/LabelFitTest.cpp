// Fitting a label to its box: the asked size when the text fits, shrinking
// down to the floor, wrapping only below it; and the one-message guards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DataShared.h"
#include "engine/Label.h"
#include "engine/Ref.h"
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
  }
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
