/*
 * Turns a string and a style into a texture and draws it as one tinted quad, measuring early and
 * rasterising late. The setters here store a value and, if it changed, call refresh(), which
 * settles the content size and leaves the raster pending unless the cache already holds it.
 * getTexture() fetches or draws that raster once draw() or another caller needs it. renderedScale_
 * ties the two halves together: it records the scale that the size and raster were worked out for,
 * and a different frame scale leads to a new refresh.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/LabelRasterCache.h"
#include "engine/Renderer.h"
#include "engine/SetIfChanged.h"

namespace qw {

namespace {
// Rounds to the nearest pixel: 12.5 points at scale 1.5 are 18.75, which gives 19.
int toPixels(float points, float scale) { return static_cast<int>(std::lround(points * scale)); }
}  // namespace

Label* Label::create() { return createAutoreleased<Label>(); }

// The floor of 0.01 keeps the scale above zero, since refresh() and draw() divide by it.
float Label::pixelScale() { return std::max(0.01f, Director::getInstance().getFrameScale()); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
  return createAutoreleased<Label>(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  return createWithSystemFont(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                 TextHAlignment hAlignment, TextVAlignment vAlignment) {
  if (!init()) return false;
  text_ = text;
  fontName_ = fontName;
  fontSize_ = fontSize;
  dimensions_ = dimensions;
  hAlignment_ = hAlignment;
  vAlignment_ = vAlignment;
  // All fields are set before this single refresh(), so a new label is measured once, with its
  // full style.
  refresh();
  return true;
}

void Label::setString(const std::string& text) {
  if (setIfChanged(text_, text)) refresh();
}

void Label::setSystemFontName(const std::string& fontName) {
  if (setIfChanged(fontName_, fontName)) refresh();
}

void Label::setSystemFontSize(float size) {
  if (setIfChanged(fontSize_, size)) refresh();
}

void Label::setDimensions(float width, float height) {
  // Negative sides become 0, which refresh() reads as a side left to the text.
  Size dimensions{std::max(0.0f, width), std::max(0.0f, height)};
  if (setIfChanged(dimensions_, dimensions)) refresh();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
  if (setIfChanged(hAlignment_, alignment)) refresh();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
  if (setIfChanged(vAlignment_, alignment)) refresh();
}

Texture* Label::getTexture() {
  // A label from plain create() still has renderedScale_ 0, which pixelScale() never returns, so
  // its first call refreshes here too.
  if (renderedScale_ != pixelScale()) refresh();
  if (dirty_) {
    texture_ = LabelRasterCache::getInstance().rasterFor(text_, styleAt(renderedScale_));
    // Cleared for a null result as well, so a text that draws nothing is not rendered again on
    // each call.
    dirty_ = false;
  }
  return texture_.get();
}

TextStyle Label::styleAt(float scale) const {
  TextStyle style;
  style.fontName = fontName_;
  style.pixelSize = toPixels(fontSize_, scale);
  style.boxWidth = toPixels(dimensions_.width, scale);
  style.boxHeight = toPixels(dimensions_.height, scale);
  style.horizontal = hAlignment_;
  style.vertical = vAlignment_;
  return style;
}

// The content size is asked for right after a change (layout code reads it),
// so it is known at once: from a kept raster, else measured. Drawing waits
// for the first draw, so that a text set and then fitted (a new size, a box)
// is drawn once, at the end.
void Label::refresh() {
  const float scale = pixelScale();
  const TextStyle style = styleAt(scale);
  texture_ = LabelRasterCache::getInstance().find(text_, style);
  const TextSize measured = texture_ ? TextSize{texture_->getPixelsWide(), texture_->getPixelsHigh()}
                                     : TextRenderer::measure(text_, style);
  renderedScale_ = scale;
  dirty_ = !texture_;

  Size size = dimensions_;
  if (measured.width > 0 && measured.height > 0) {
    // Only a side without a set length takes the text's extent, turned back into points: 90 pixels
    // at scale 2 give 45.
    if (size.width <= 0.0f) size.width = static_cast<float>(measured.width) / scale;
    if (size.height <= 0.0f) size.height = static_cast<float>(measured.height) / scale;
  } else if (size.height <= 0.0f) {
    size.height = 0.0f;
  }
  setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  Texture* texture = getTexture();
  if (!texture) return;
  const Color3B& c = getDisplayedColor();
  float scale = renderedScale_;
  DrawCommand quad;
  quad.texture = texture;
  quad.transform = nodeToWorld;
  // Dividing by the scale the raster was made at gives the quad in points, while textureRect below
  // stays in pixels.
  quad.quad = {0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()) / scale,
               static_cast<float>(texture->getPixelsHigh()) / scale};
  quad.textureRect = {0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh())};
  // Channels multiply as fractions of 255 and round down: 200 tinted by 128 is 25600 / 255, so
  // 100.
  quad.color = {static_cast<uint8_t>(c.r * textColor_.r / 255),
                static_cast<uint8_t>(c.g * textColor_.g / 255),
                static_cast<uint8_t>(c.b * textColor_.b / 255),
                static_cast<uint8_t>(getDisplayedOpacity() * textColor_.a / 255)};
  renderer.drawQuad(quad);
}

}  // namespace qw
