#include "panels/LabelFit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "engine/Label.h"
#include "engine/TextRenderer.h"
#include "engine/ui/Button.h"

namespace quizway {

namespace {
// Measured at the frame's pixel scale, the one the label rasterises at: its
// lines then break exactly where the label's will (at any other scale the
// glyph widths round differently and a text can wrap into one line more).
int pixelsOf(float points, float scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }
constexpr float kStep = 0.5f;
}  // namespace

TextExtent measureText(const std::string& text, const std::string& fontName, float fontSize,
                       float wrapWidth) {
  if (text.empty()) return {};
  const float scale = qw::Label::pixelScale();
  qw::TextStyle style;
  style.fontName = fontName;
  style.pixelSize = pixelsOf(fontSize, scale);
  style.boxWidth = wrapWidth > 0.0f ? static_cast<int>(std::lround(wrapWidth * scale)) : 0;
  const qw::TextSize size = qw::TextRenderer::measure(text, style);
  return {static_cast<float>(size.width) / scale, static_cast<float>(size.height) / scale};
}

bool textFits(const std::string& text, const std::string& fontName, float fontSize, float boxWidth,
              float boxHeight, bool wrap) {
  TextExtent line = measureText(text, fontName, fontSize);
  if (line.width <= boxWidth) return boxHeight <= 0.0f || line.height <= boxHeight;
  if (!wrap) return false;
  TextExtent wrapped = measureText(text, fontName, fontSize, boxWidth);
  return boxHeight <= 0.0f || wrapped.height <= boxHeight;
}

namespace {
// A screen built anew on every visit (the map) fits the same texts to the
// same boxes each time, and a search measures its text up to a dozen times:
// its answers are kept, a bounded number of them.
using FitQuestion = std::tuple<std::string, std::string, float, float, float, float, bool, float>;
constexpr size_t kKeptFits = 256;

std::map<FitQuestion, std::optional<float>>& keptFits() {
  static std::map<FitQuestion, std::optional<float>> kept;
  return kept;
}

// The largest of the stepped sizes that fits, or none.
std::optional<float> largestFitting(const std::string& text, const std::string& fontName, float fontSize,
                                    float floorSize, float boxWidth, float boxHeight, bool wrap) {
  const float scale = qw::Label::pixelScale();
  FitQuestion question{text, fontName, fontSize, floorSize, boxWidth, boxHeight, wrap, scale};
  auto& kept = keptFits();
  if (auto known = kept.find(question); known != kept.end()) return known->second;
  std::optional<float> found;
  int refusedPixels = 0;
  for (float size = fontSize; size >= floorSize; size -= kStep) {
    // A size drawn with the pixels of one just refused fits no better.
    const int pixels = pixelsOf(size, scale);
    if (pixels == refusedPixels) continue;
    if (textFits(text, fontName, size, boxWidth, boxHeight, wrap)) {
      found = size;
      break;
    }
    refusedPixels = pixels;
  }
  if (kept.size() >= kKeptFits) kept.clear();
  kept.emplace(std::move(question), found);
  return found;
}
}  // namespace

float fittingFontSize(const std::string& text, const std::string& fontName, float fontSize, float floorSize,
                      float boxWidth, float boxHeight, bool wrap) {
  return largestFitting(text, fontName, fontSize, floorSize, boxWidth, boxHeight, wrap).value_or(floorSize);
}

namespace {
// The largest stepped size at which the text fits the box on one line,
// the floor included (the steps may skip it), or none.
std::optional<float> oneLineSize(const std::string& text, const std::string& fontName, float fontSize,
                                 float floorSize, float boxWidth, float boxHeight) {
  std::optional<float> size = largestFitting(text, fontName, fontSize, floorSize, boxWidth, boxHeight, false);
  if (!size && textFits(text, fontName, floorSize, boxWidth, boxHeight, false)) size = floorSize;
  return size;
}

// A text too wide for one line even at the floor wraps within the box at the floor size.
void wrapAtFloor(qw::Label* label, float boxWidth) {
  label->setDimensions(boxWidth, 0.0f);
  label->setHorizontalAlignment(qw::TextHAlignment::Center);
}
}  // namespace

void fitLabel(qw::Label* label, float fontSize, float floorSize, float boxWidth, float boxHeight) {
  if (!label) return;
  const std::string& text = label->getString();
  const std::string& font = label->getSystemFontName();
  bool boxed = label->getDimensions().width > 0.0f;
  if (!boxed) {
    if (std::optional<float> oneLine = oneLineSize(text, font, fontSize, floorSize, boxWidth, boxHeight)) {
      label->setSystemFontSize(*oneLine);
      return;
    }
    wrapAtFloor(label, boxWidth);
    label->setSystemFontSize(floorSize);
    return;
  }
  label->setSystemFontSize(fittingFontSize(text, font, fontSize, floorSize, boxWidth, boxHeight, true));
}

void fitTitle(qw::ui::Button* button, const std::string& text, const std::string& fontName, float fontSize,
              float floorSize, float boxWidth, float boxHeight) {
  if (!button) return;
  const std::optional<float> oneLine = oneLineSize(text, fontName, fontSize, floorSize, boxWidth, boxHeight);
  qw::Label* title = button->getTitleLabel();
  // A title fitted before (a button that changes its text) may have been
  // given a box; one that fits on one line needs none.
  if (oneLine)
    title->setDimensions(0.0f, 0.0f);
  else
    wrapAtFloor(title, boxWidth);
  // Font and size before the text: each change measures the title again.
  button->setTitleFontName(fontName);
  button->setTitleFontSize(oneLine.value_or(floorSize));
  button->setTitleText(text);
}

}  // namespace quizway
