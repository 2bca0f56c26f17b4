#include "panels/LabelFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Label.h"
#include "engine/TextRenderer.h"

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
// The largest of the stepped sizes that fits, or none.
std::optional<float> largestFitting(const std::string& text, const std::string& fontName, float fontSize,
                                    float floorSize, float boxWidth, float boxHeight, bool wrap) {
  const float scale = qw::Label::pixelScale();
  int refusedPixels = 0;
  for (float size = fontSize; size >= floorSize; size -= kStep) {
    // A size drawn with the pixels of one just refused fits no better.
    const int pixels = pixelsOf(size, scale);
    if (pixels == refusedPixels) continue;
    if (textFits(text, fontName, size, boxWidth, boxHeight, wrap)) return size;
    refusedPixels = pixels;
  }
  return std::nullopt;
}
}  // namespace

float fittingFontSize(const std::string& text, const std::string& fontName, float fontSize, float floorSize,
                      float boxWidth, float boxHeight, bool wrap) {
  return largestFitting(text, fontName, fontSize, floorSize, boxWidth, boxHeight, wrap).value_or(floorSize);
}

void fitLabel(qw::Label* label, float fontSize, float floorSize, float boxWidth, float boxHeight) {
  if (!label) return;
  const std::string& text = label->getString();
  const std::string& font = label->getSystemFontName();
  bool boxed = label->getDimensions().width > 0.0f;
  if (!boxed) {
    // The floor itself is measured only when the steps found nothing (they may skip it).
    std::optional<float> oneLine =
        largestFitting(text, font, fontSize, floorSize, boxWidth, boxHeight, false);
    if (!oneLine && textFits(text, font, floorSize, boxWidth, boxHeight, false)) oneLine = floorSize;
    if (oneLine) {
      label->setSystemFontSize(*oneLine);
      return;
    }
    // Too long for one line even at the floor: wrap it at the floor size.
    label->setDimensions(boxWidth, 0.0f);
    label->setHorizontalAlignment(qw::TextHAlignment::Center);
    label->setSystemFontSize(floorSize);
    return;
  }
  label->setSystemFontSize(fittingFontSize(text, font, fontSize, floorSize, boxWidth, boxHeight, true));
}

}  // namespace quizway
